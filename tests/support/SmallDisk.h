#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A file system of a few KiB (tmpfs) on a temporary folder, so a test can
// fill a disk for real. Mounting needs the privilege to mount; where it is
// missing, mounted() is false and why() says so, and the test skips.
class SmallDisk
{
public:
    explicit SmallDisk(int kib)
    {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
        if (!m_folder.isValid())
            m_why = QStringLiteral("no temporary folder");
        else if (::mount("tmpfs", m_folder.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         options.constData())
                 != 0)
            m_why = QStringLiteral("a tmpfs cannot be mounted here: ") + QString::fromLocal8Bit(std::strerror(errno));
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Nothing can be written on it from now on.
    bool makeReadOnly()
    {
        return ::mount("tmpfs", m_folder.path().toLocal8Bit().constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
            == 0;
    }
    QString why() const { return m_why; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_why;
};
