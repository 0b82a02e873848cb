// The stream pipeline of the desktop file: a record written and read back
// through it, how a failure in each step is graded, and that a stream whose
// record failed while it was written is left without a valid sum.

#include "tests/support/GTestQt.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopStream.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/StorageTypes.h"

#include <stdexcept>

using namespace StreamResult;

namespace {

const QString kName = QStringLiteral("ZR Test");
// Loading with this text accepts only records saved with it. One test saves a different text to
// get a mismatch.
const QString kVersion = QStringLiteral("Test Ver.1.0");

class DesktopStreamFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = new CDesktopFileStorage;
        // A failed ASSERT in SetUp skips the test body, while TearDown still runs, so m_file is
        // created before the first check.
        ASSERT_EQ(m_file->Open(m_dir.file(QStringLiteral("d.zrd")), true, false), pf::S_OK);
        ASSERT_TRUE(m_file->WriteVersion());
        m_file->SetCurrentFormat();
    }
    // This runs before the members are destroyed, so the file is closed by the time m_dir goes.
    void TearDown() override { m_file->Release(); }

    // Writes the version and one text; the code of the save.
    int save(const QString &version, const QString &text)
    {
        CDesktopStream s(m_file, kName, CDesktopStream::Save);
        // The results of the single steps can be ignored, because a failed step makes the later
        // ones repeat its code and close returns it.
        s.open();
        s.version(version);
        s.body([&text](pf::Archive &ar) { ar << text; });
        return s.close();
    }
    bool sumHolds()
    {
        CChecksumStreamFile f;
        // A stream that cannot be opened also gives false. A test that expects false therefore has
        // to save a good stream first, and the writer must have let go of it.
        if (!f.OpenStream(m_file, kName, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE))
            return false;
        return f.VerifyChecksum();
    }

    vrtest::TempDir m_dir;
    CDesktopFileStorage *m_file = nullptr;
};

TEST_F(DesktopStreamFixture, SavedRecord_ReadsBackWithItsVersionAndSum)
{
    ASSERT_EQ(save(kVersion, QStringLiteral("payload")), Done);
    EXPECT_TRUE(sumHolds());
    CDesktopStream s(m_file, kName, CDesktopStream::Load);
    QString read;
    EXPECT_EQ(s.open(), Done);
    // The steps run in a fixed order: the sum is checked over the stored bytes before the version
    // and the record are read from them.
    EXPECT_EQ(s.verify(true, true), Done);
    EXPECT_EQ(s.version(kVersion), Done);
    EXPECT_EQ(s.body([&read](pf::Archive &ar) { ar >> read; }), Done);
    EXPECT_EQ(s.close(), Done);
    EXPECT_EQ(read, QStringLiteral("payload"));
    EXPECT_EQ(s.stage(), CDesktopStream::Stage::Closed);
}

TEST_F(DesktopStreamFixture, Load_OtherVersionAnswersMismatchWithoutReadingTheRecord)
{
    ASSERT_EQ(save(QStringLiteral("Test Ver.0.9"), QStringLiteral("old")), Done);
    CDesktopStream s(m_file, kName, CDesktopStream::Load);
    bool ran = false;
    s.open();
    s.verify(true, true);
    EXPECT_EQ(s.version(kVersion), VersionMismatch);
    // The body is not run after a mismatch, so a record in another layout is never interpreted.
    // The flag proves it, as the returned code alone would not.
    EXPECT_EQ(s.body([&ran](pf::Archive &) { ran = true; }), VersionMismatch);
    EXPECT_EQ(s.close(), VersionMismatch);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(s.threw());
}

TEST_F(DesktopStreamFixture, Load_MissingStreamIsNotFoundAndLaterStepsRepeatIt)
{
    // Nothing was saved under this name, so the first step fails and the later ones only pass its
    // code on.
    CDesktopStream s(m_file, kName, CDesktopStream::Load);
    EXPECT_EQ(s.open(), NotFound);
    EXPECT_EQ(s.verify(true, true), NotFound);
    EXPECT_EQ(s.version(kVersion), NotFound);
    EXPECT_EQ(s.close(), NotFound);
    EXPECT_NE(s.systemError(), 0u);
}

TEST_F(DesktopStreamFixture, Load_ChangedByteFailsTheSumOnlyWhereTheFormatHasOne)
{
    ASSERT_EQ(save(kVersion, QStringLiteral("payload")), Done);
    {
        pf::IStream *raw = nullptr;
        // The raw stream goes around CDesktopStream, so the byte changes while the stored sum
        // stays as it was.
        ASSERT_EQ(m_file->OpenStream(kName, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &raw), pf::S_OK);
        pf::u64 end = 0;
        raw->Seek(-5, pf::STREAM_SEEK_END, &end);
        const char flipped = '\x5A';
        pf::u32 n = 0;
        raw->Write(&flipped, 1, &n);
        // The stream was opened exclusively and has to be released before the loads below can open
        // it.
        raw->Release();
    }
    CDesktopStream checked(m_file, kName, CDesktopStream::Load);
    checked.open();
    EXPECT_EQ(checked.verify(true, true), ChecksumWrong);
    CDesktopStream unchecked(m_file, kName, CDesktopStream::Load);
    unchecked.open();
    // The same damaged bytes pass when the second argument says that the format has no sum, so
    // older content is not refused for lacking one.
    EXPECT_EQ(unchecked.verify(true, false), Done);
}

// A record that throws while it is written.
struct ThrowCase
{
    const char *name;
    std::function<void()> raise;
    // This is the code to report for an archive exception. The "UserCancel" row sets Failed and
    // still expects Cancelled, so a cancel by the user is graded apart from it.
    int archiveErrorResult;
    int expected;
};

class DesktopStreamThrow : public DesktopStreamFixture, public ::testing::WithParamInterface<ThrowCase>
{
};

TEST_P(DesktopStreamThrow, SaveIsGradedAndLeavesNoValidSum)
{
    const ThrowCase &c = GetParam();
    // A good record with a valid sum comes first. The false at the end then shows that the failed
    // save spoiled the sum, not that the stream was missing.
    ASSERT_EQ(save(kVersion, QStringLiteral("good")), Done);
    {
        CDesktopStream s(m_file, kName, CDesktopStream::Save);
        s.setArchiveErrorResult(c.archiveErrorResult);
        s.open();
        s.version(kVersion);
        EXPECT_EQ(s.body([&c](pf::Archive &ar) {
            // Data goes into the archive before the exception, so the record is really cut off in
            // the middle and not just empty.
            ar << QString(5000, QLatin1Char('x'));
            c.raise();
        }),
            c.expected);
        EXPECT_TRUE(s.threw());
        // body catches the exception itself and returns the code. close repeats it and does not
        // turn the broken save into a success.
        EXPECT_EQ(s.close(), c.expected);
    }
    // The check stands outside the block, so the saving object is gone and its stream is free to
    // be opened.
    EXPECT_FALSE(sumHolds()) << "a stream cut short must not look whole";
}

// Two rows throw the same archive exception and differ only in the configured code, Failed or
// Missing, which shows that the setting decides the result.
INSTANTIATE_TEST_SUITE_P(Rows, DesktopStreamThrow,
    ::testing::Values(ThrowCase { "UserCancel", [] { throw pf::UserException(); }, Failed, Cancelled },
        ThrowCase { "ArchiveError", [] { throw pf::ArchiveException(pf::ArchiveException::badSchema); },
            Failed, Failed },
        ThrowCase { "ArchiveErrorGradedMissing",
            [] { throw pf::ArchiveException(pf::ArchiveException::badSchema); }, Missing, Missing },
        ThrowCase { "OtherError", [] { throw std::runtime_error("disk"); }, Failed, Failed }),
    vrtest::RowName());

} // namespace
