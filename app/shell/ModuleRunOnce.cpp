#include "app/shell/ModuleRunOnce.h"

#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/Settings.h"
#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/qdcatalogitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace ModuleRunOnce {

namespace {

struct Sample {
    const char *templateFile;
    const char *sampleFile;
    const char *description;
};

const Sample Samples[] = {
    {"templatetext.txt", "textsample.txt", "Text Sample Message"},
    {"templatehtml.txt", "htmlsample.htm", "HTML Sample Message"},
    {"templateattachment.txt", "attachsample.htm", "Attachment Sample Message"},
    {"templateinattach.txt", "ilattachsample.htm", "Attachment, Inline Content Sample Message"},
};

const QString SampleCategory = QStringLiteral("_Sample");
// A template is a short message file; anything larger is not one of ours.
constexpr qint64 MaxTemplateBytes = 4 * 1024 * 1024;

std::optional<QByteArray> readTemplate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxTemplateBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(MaxTemplateBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxTemplateBytes)
        return std::nullopt;
    return bytes;
}

bool writeSample(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// One catalog row per sample path: an earlier row of the same path goes first.
bool registerSample(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                    const QString &path, const Sample &sample)
{
    try {
        db::Transaction transaction(*connection);
        connection->Execute(QStringLiteral("DELETE FROM qdcatalogitem WHERE FileName = ?"), {path});
        qdcatalogitem item;
        item.setConnection(connection);
        item.IDGenerator = generator;
        item.FileName = path;
        item.BaseFileName = GetFileNamePart(path);
        item.Category = SampleCategory;
        item.Description = QString::fromLatin1(sample.description);
        if (!item.SaveData())
            return false;
        transaction.commit();
        return true;
    } catch (const HbqdError &) {
        return false;
    }
}

} // namespace

QByteArray ReplaceAppPathToken(const QByteArray &text, const QByteArray &programFolder)
{
    static const QByteArray token("apppath$");
    const QByteArray folded = text.toLower(); // same length: positions match the text
    QByteArray result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at; (at = folded.indexOf(token, from)) >= 0; from = at + token.size()) {
        result += text.mid(from, at - from);
        result += programFolder;
    }
    result += text.mid(from);
    return result;
}

int InstallSampleMessages(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                          const QString &templateFolder, const QString &sampleFolder, const QString &programFolder)
{
    int installed = 0;
    QDir().mkpath(sampleFolder);
    for (const Sample &sample : Samples) {
        const std::optional<QByteArray> text = readTemplate(templateFolder + u'/' + QLatin1String(sample.templateFile));
        if (!text)
            continue;
        const QString path = sampleFolder + u'/' + QLatin1String(sample.sampleFile);
        if (!writeSample(path, ReplaceAppPathToken(*text, QFile::encodeName(programFolder))))
            continue;
        if (registerSample(connection, generator, path, sample))
            ++installed;
    }
    Settings::RunOnce.setValue(QStringLiteral("Y"));
    return installed;
}

void installSampleMessagesOnce()
{
    // A value edited by hand as "y" (or with blanks) counts as done too.
    if (Settings::RunOnce.text().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return;
    const QString resources = AppPaths::resourcesFolder();
    InstallSampleMessages(ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator(),
                          resources + QStringLiteral("/samples"), AppPaths::dataFolder() + QStringLiteral("/samples"),
                          resources);
}

} // namespace ModuleRunOnce
