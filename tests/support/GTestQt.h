#pragma once
// The one header every test includes: gtest, gmock, and printers for Qt
// types so that a failed comparison shows text, not bytes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << ']';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << "QByteArray(" << b.size() << ": " << b.left(64).toHex(' ').toStdString()
        << (b.size() > 64 ? " ...)" : ")");
}
inline void PrintTo(const QDateTime &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QUuid &u, std::ostream *os)
{
    *os << u.toString().toStdString();
}
QT_END_NAMESPACE

namespace vrtest {

// Row names of a table test: the row's own `name` field
// (INSTANTIATE_TEST_SUITE_P(Rows, Suite, ValuesIn(kRows), vrtest::RowName())).
struct RowName
{
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row> &info) const
    {
        return std::string(info.param.name);
    }
};

// A fresh folder under the test run's temporary root, removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
};

// Source tree and binary folder of this build (set by CTest).
QString sourceDir();
QString binDir();
// A committed fixture under tests/data/.
QString dataFile(const QString &relative);

// Starts a program (argv[0] its path) with the given descriptors as its
// standard input, output and error (-1: this process's own); answers its
// process id, or 0 when it could not start. posix_spawn rather than QProcess:
// Qt's process start clones in a way ThreadSanitizer cannot follow, and the
// sanitizer builds run these tests too.
qint64 spawnProgram(const QList<QByteArray> &argv, int in = -1, int out = -1, int err = -1);

// Runs a program to its end; returns its exit code (-1 when it could not start)
// and fills the outputs. Fails the test loudly when the tool is missing.
int runTool(const QString &program, const QStringList &args, QByteArray *out = nullptr,
    QByteArray *err = nullptr, const QByteArray &input = {}, int timeoutMs = 60000);

} // namespace vrtest
