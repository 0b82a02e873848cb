#pragma once
// A recording xdg-email first on PATH for as long as it lives: each call
// writes its arguments exactly as received, and exits with `exitCode`.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace vrtest {

class FakeMailProgram
{
public:
    explicit FakeMailProgram(const QString &folder)
        : m_bin(folder + QStringLiteral("/bin"))
        , m_record(folder + QStringLiteral("/mail-args"))
        , m_oldPath(qgetenv("PATH"))
    {
        QDir().mkpath(m_bin);
        QFile script(m_bin + QStringLiteral("/xdg-email"));
        if (script.open(QIODevice::WriteOnly)) {
            // Each argument NUL-terminated.
            script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$VR_MAIL_RECORD\"\n"
                         "exit \"${VR_MAIL_EXIT:-0}\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("VR_MAIL_RECORD", m_record.toLocal8Bit());
        qputenv("PATH", m_bin.toLocal8Bit() + ":/usr/bin:/bin");
    }
    ~FakeMailProgram()
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("VR_MAIL_EXIT");
        qunsetenv("VR_MAIL_RECORD");
    }
    FakeMailProgram(const FakeMailProgram &) = delete;
    FakeMailProgram &operator=(const FakeMailProgram &) = delete;

    void setExitCode(int code) { qputenv("VR_MAIL_EXIT", QByteArray::number(code)); }
    // No mail program at all.
    void hide() { qputenv("PATH", (m_bin + QStringLiteral("-none")).toLocal8Bit()); }
    void forget() { QFile::remove(m_record); }
    // The last call's arguments; "<no call>" when none came.
    QStringList arguments() const
    {
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return { QStringLiteral("<no call>") };
        QStringList out;
        for (const QByteArray &part : f.readAll().split('\0'))
            out << QString::fromUtf8(part);
        out.removeLast();
        return out;
    }

private:
    QString m_bin, m_record;
    QByteArray m_oldPath;
};

} // namespace vrtest
