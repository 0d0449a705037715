#include "app/sources/workbook/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <memory>
#include <mutex>

namespace CompoundFile {

namespace {

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

// libgsf reports what it finds wrong in a damaged file on the standard
// error, some of it without a log domain; the reader's caller says why the
// file was refused instead.
void quietLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE
                                           | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        for (const char *domain : {static_cast<const char *>(nullptr), "libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
    });
}

} // namespace

std::optional<QByteArray> readStream(const QByteArray &file, const QStringList &names)
{
    quietLibrary();
    // The bytes stay the caller's for as long as the input lives.
    Owned<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(file.constData()), file.size(), FALSE));
    if (!input)
        return std::nullopt;
    GError *error = nullptr;
    Owned<GsfInfile> container(gsf_infile_msole_new(input.get(), &error));
    if (error)
        g_error_free(error);
    if (!container)
        return std::nullopt;
    for (const QString &name : names) {
        Owned<GsfInput> stream(gsf_infile_child_by_name(container.get(), name.toUtf8().constData()));
        if (!stream)
            continue;
        const gsf_off_t size = gsf_input_size(stream.get());
        if (size < 0 || size > file.size())
            return std::nullopt;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (size > 0 && !gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8 *>(bytes.data())))
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

} // namespace CompoundFile
