// Saving documents through the output writer, and the clipboard: what lands in the file, what the
// document looks like afterwards, and what is left when a save fails.
#include "editing/AudioDocument.h"
#include "editing/ClipboardFile.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"
#include "support/TestSupport.h"

#include "ByteSource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

using testsupport::ListFolder;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {

// Saving a document, without tags: the fake sources' bytes are not MP3 frames to tag.
const SaveOptions kSaveUntagged = [] {
    // Copies the whole-document defaults and changes only the tag flag, so tests using it differ
    // from a plain document save in that one respect.
    SaveOptions options = SaveOptions::ForDocument();
    options.writeTags = false;
    return options;
}();

// Builds expected file contents: count bytes counting up from first, wrapped into 0..255 by the
// cast, so Bytes(80, 100) is 80 through 179. The tests rely on two things: a file written with
// start byte first holds exactly this run, and one byte is one unit of document duration.
std::vector<uint8_t> Bytes(unsigned first, size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(first + i));
    return bytes;
}

// Joins the expected spans in the order given, which is the order the document's fragments must
// appear in the saved file.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One registry is shared by the document set, the writer and the editing layer, and prompt
// collects the error messages that tests compare as whole lists.
class SaveTest : public ::testing::Test {
protected:
    // Members are built in declaration order, which this list matches. Each reference passed here
    // names a member declared earlier, so it is already constructed.
    SaveTest()
        : prompt(nullptr), registry(MakeByteRegistry()), documents(*registry), writer(*registry, prompt),
          editing(*registry, writer, clipboard) {}

    // Writes a fresh fake file into the temp folder before opening it, so the document starts as
    // one fragment over bytes first, first+1, and so on, length units long.
    AudioDocument* Open(const std::string& name, size_t length, unsigned first) {
        WriteByteFile(dir.File(name), length, static_cast<unsigned char>(first));
        return OpenDocument(documents, *registry, dir.File(name), nullptr);
    }

    // Construction follows this order: dir first, so its folder exists for every file, then
    // registry before the set, writer and editing that are given it. Destruction runs in reverse,
    // so editing and writer go before the registry.
    TempDir dir;
    ConsolePromptSink prompt;
    std::unique_ptr<SourceRegistry> registry;
    DocumentSet documents;
    ClipboardFile clipboard;
    OutputWriter writer;
    DocumentEditing editing;
};

TEST_F(SaveTest, CutPasteAndSaveWritesTheSpansInOrderAndReopensAsOneFragment) {
    AudioDocument* d = Open("a.mp3", 200, 0);
    ASSERT_TRUE(editing.Cut(*d, 50, 30));
    // After the cut the document is source bytes 0..49 then 80..199, 170 long. Position 150 falls
    // at source byte 180, so the paste splits the second span and ends at 150 + 30 = 180, giving
    // four fragments.
    const PasteResult paste = editing.PasteFromClipboard(*d, 150);
    EXPECT_EQ(paste.message, "");
    EXPECT_EQ(paste.endPosition, 180);
    EXPECT_TRUE(d->IsModified());

    const std::string saved = dir.File("saved.mp3");
    d->SetPath(saved);
    ConsoleProgressSink progress(400, nullptr, false);
    ASSERT_TRUE(writer.Save(*d, kSaveUntagged, &progress));
    EXPECT_EQ(progress.GetValue(), 400);  // 100 for each of the four fragments
    EXPECT_EQ(ReadAll(saved), Concat({Bytes(0, 50), Bytes(80, 100), Bytes(50, 30), Bytes(180, 20)}));
    EXPECT_FALSE(d->IsModified());
    EXPECT_FALSE(d->History().CanUndo());
    EXPECT_FALSE(d->History().CanRedo());
    // A successful save reopens the document from the written file: one fragment whose source path
    // is the new file, with the modified flag and both history directions cleared.
    ASSERT_EQ(d->FragmentCount(), 1u);
    EXPECT_EQ(d->Fragments()[0].source->GetInfo().path, saved);
    // The old source and the pasted clipboard copy were released; only the clipboard file stays.
    EXPECT_EQ(registry->Count(), 1u);
    EXPECT_TRUE(prompt.Errors().empty());
    // Checks that the newly created file carries the others-read bit; the 0640 case below instead
    // keeps an existing file's mode.
    EXPECT_EQ((std::filesystem::status(saved).permissions() & std::filesystem::perms::others_read),
              std::filesystem::perms::others_read & ~std::filesystem::perms(0));
}

TEST_F(SaveTest, SavingOverItsOwnSourceReplacesTheFileAndReopensIt) {
    AudioDocument* d = Open("a.mp3", 100, 0);
    ::chmod(dir.File("a.mp3").c_str(), 0640);
    // Kept only to test that the registry no longer holds this source after the save.
    IFormatController* old = d->Fragments()[0].source;
    // The recorded removal of 80 units from position 10 leaves source bytes 0..9 and 90..99, 20
    // long.
    d->RemoveRange(10, 80, true);
    ASSERT_TRUE(writer.Save(*d, kSaveUntagged, nullptr));
    EXPECT_EQ(ReadAll(dir.File("a.mp3")), Concat({Bytes(0, 10), Bytes(90, 10)}));
    EXPECT_FALSE(registry->Contains(old));
    EXPECT_EQ(d->Duration(), 20);
    // The replacement keeps the replaced file's 0640 mode, and the folder listing shows no
    // temporary file left beside it.
    EXPECT_EQ(std::filesystem::status(dir.File("a.mp3")).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"a.mp3"});
}

TEST_F(SaveTest, ARangeIsWrittenWithoutTouchingTheDocumentOrAnOpenDocumentOfThatPath) {
    AudioDocument* d = Open("a.mp3", 100, 0);
    AudioDocument* other = Open("b.mp3", 10, 200);
    // Writes units 20..49 to b.mp3 while b.mp3 is open as another document. Neither document is
    // reloaded, so other still reports 10 units in one fragment although its file changed.
    ASSERT_TRUE(writer.Save(*d, SaveOptions::ForRange(20, 30, dir.File("b.mp3")), nullptr));
    EXPECT_EQ(ReadAll(dir.File("b.mp3")), Bytes(20, 30));
    EXPECT_EQ(d->Duration(), 100);
    EXPECT_EQ(other->Duration(), 10);
    EXPECT_EQ(other->FragmentCount(), 1u);
}

TEST_F(SaveTest, SelectionsDraggedLeftwardsAreNormalisedAndRangesOutsideAreRefused) {
    AudioDocument* d = Open("a.mp3", 100, 0);
    // A selection from 50 dragged back to 20 copies [20, 50).
    ASSERT_TRUE(editing.CopyToClipboard(*d, 50, -30));
    // Pasting at the end, 100, appends the 30 copied units, making the document 130 long.
    editing.PasteFromClipboard(*d, 100);
    EXPECT_EQ(d->Duration(), 130);
    const std::string own = dir.File("a.mp3");
    const auto before = ReadAll(own);
    struct Case {
        int64_t start, length;
    };
    // Unlike the clipboard copy above, a save range is not normalised. A negative start, a
    // negative length and a start of 500, past the 130-unit end, are each refused with the same
    // message, and the file is left as it was.
    for (const Case c : {Case{-10, 30}, Case{20, -30}, Case{500, 10}}) {
        SCOPED_TRACE(c.start);
        EXPECT_FALSE(writer.Save(*d, SaveOptions::ForRange(c.start, c.length, own), nullptr));
    }
    EXPECT_EQ(prompt.Errors(), std::vector<std::string>(3, "Invalid fragment for saving."));
    EXPECT_EQ(ReadAll(own), before) << "never the whole document over its own file";
}

TEST_F(SaveTest, PasteChecksTheFormat) {
    AudioDocument* d = Open("a.mp3", 100, 0);
    AudioDocument* w = Open("w.wav", 100, 'W');
    // Confirms w.wav opened as a WAV document, so the paste below is a genuine MP3-to-WAV
    // mismatch.
    ASSERT_EQ(w->Info().formatKind, FormatKind::Wav);

    ASSERT_TRUE(editing.CopyToClipboard(*d, 0, 10));
    // The message names the clipboard's format first and the target's second, and the target keeps
    // its 100 units.
    EXPECT_EQ(editing.PasteFromClipboard(*w, 0).message, "Unable to paste MP3 data to WAV file.");
    EXPECT_EQ(w->Duration(), 100);
    EXPECT_EQ(registry->Count(), 2u);  // the rejected copy was released again

    // A negative insert position is refused with a message before anything is inserted.
    EXPECT_EQ(editing.InsertChecked(d, -1, Fragment{d->Fragments()[0].source, 0, 0, 10}),
              "Unable to insert fragmnent to the file. Invalid parameters.");
    clipboard.Clear();
    // With the clipboard cleared there is nothing to paste, which gives its own message rather
    // than a format one.
    EXPECT_EQ(editing.PasteFromClipboard(*d, 0).message, "Unable to paste data from the clipboard.");
}

TEST(CompatibilityTest, MessagesNameBothFormats) {
    auto mp3 = [](uint32_t code, const char* text, int rate, uint16_t channels) {
        AudioFileInfo info;
        info.formatKind = FormatKind::Mp3;
        info.versionCode = code;
        info.versionText = text;
        info.layer = 3;
        info.sampleRate = rate;
        info.channels = channels;
        return info;
    };
    AudioFileInfo wav;
    wav.formatKind = FormatKind::Wav;
    struct Case {
        AudioFileInfo source, document;
        std::string message;
    } cases[] = {
        {mp3(1, "1", 44100, 2), mp3(2, "2", 22050, 2), "Unable to paste MPEG 1 Layer 3 data to MPEG 2 Layer 3 file."},
        {mp3(1, "1", 48000, 2), mp3(1, "1", 44100, 2),
         "Unable to paste MPEG 1 Layer 3 48000 Hz data to MPEG 1 Layer 3 44100 Hz file."},
        {mp3(2, "2", 22050, 1), mp3(2, "2", 24000, 1),
         "Unable to paste MPEG 2 Layer 3 22050 Hz data to MPEG 2 Layer 3 24000 Hz file."},
        {mp3(1, "1", 44100, 1), mp3(1, "1", 44100, 2), ""},  // decoders follow a change of channels
        {wav, mp3(1, "1", 44100, 2), "Unable to paste WAV data to MP3 file."},
        {mp3(1, "1", 44100, 2), wav, "Unable to paste MP3 data to WAV file."},
        {wav, wav, ""},
    };
    // Different versions are reported without rates even when the rates differ too (44100 vs
    // 22050), so the version is compared before the rate. An empty message means compatible, as
    // for mono into stereo or WAV into WAV.
    for (const Case& c : cases)
        EXPECT_EQ(DocumentEditing::CheckCompatibility(c.source, c.document), c.message);
}

TEST_F(SaveTest, EachPasteHasItsOwnCopyOfTheClipboard) {
    AudioDocument* d = Open("a.mp3", 100, 0);
    ASSERT_TRUE(editing.CopyToClipboard(*d, 10, 5));
    // Remembers the clipboard file's path to check later that pastes leave it in place and that a
    // new copy deletes it.
    const std::string clip = clipboard.Path();
    editing.PasteFromClipboard(*d, 0);
    // The first paste at 0 puts a 5-unit copy in front. The second, at document position 50,
    // splits the original at source 45, giving copy, 0..44, copy, 45..99, so the copies are
    // list[0] and list[2].
    editing.PasteFromClipboard(*d, 50);
    const std::vector<Fragment> list = d->Fragments();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_NE(list[0].source, list[2].source);
    const std::string firstCopy = list[0].source->GetInfo().path;
    // Clearing the history first leaves no undo step holding the first copy, so the unrecorded
    // removal that follows is its last use.
    d->History().ClearAll();
    d->RemoveRange(0, 5, false);  // the first paste, unrecorded: its copy goes at once
    // The removed copy's file is deleted, while the other paste's copy stays registered and the
    // clipboard file itself is untouched.
    EXPECT_FALSE(std::filesystem::exists(firstCopy));
    EXPECT_TRUE(registry->Contains(list[2].source));
    EXPECT_TRUE(std::filesystem::exists(clip));

    // An empty copy keeps the clipboard; a new copy replaces (and deletes) the old file.
    ASSERT_TRUE(editing.CopyToClipboard(*d, 10, 0));
    EXPECT_EQ(clipboard.Path(), clip);
    ASSERT_TRUE(editing.CopyToClipboard(*d, 10, 1));
    // A one-unit copy creates a clipboard file under a new path and removes the previous one.
    EXPECT_NE(clipboard.Path(), clip);
    EXPECT_FALSE(std::filesystem::exists(clip));
}

// A folder that holds at most `bytes`: a small tmpfs where mounting is allowed, else the same
// effect for this process through its file size limit.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, size_t bytes) : m_folder(folder) {
        std::filesystem::create_directory(folder);
        const std::string options = "size=" + std::to_string(bytes);
        // If the mount fails, for example without the privilege to mount, m_mounted stays false
        // and Fill falls back to the process file size limit.
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        m_limit = bytes;
    }
    ~SmallDisk() {
        // MNT_DETACH detaches the tmpfs even if files in it are still open; nothing is unmounted
        // when the mount had failed.
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    // Starts refusing writes (for the fallback: from here on no file may grow past the size).
    void Fill() {
        // With a real tmpfs the mount already enforces the size, so Fill does nothing.
        if (m_mounted)
            return;
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // test process.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Only the soft limit is lowered and the saved hard limit is kept, so Restore can raise it
        // again. The limit applies to every file the process writes, anywhere, which is why
        // Restore must follow the save at once.
        rlimit limit{m_limit, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        m_limited = true;
    }
    // Undoes only the fallback limit; calling it twice, or after a successful mount, changes
    // nothing.
    void Restore() {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        m_limited = false;
    }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    rlim_t m_limit = 0;
    rlimit m_saved{};
};

TEST_F(SaveTest, AFullDiskLeavesTheOriginalUntouchedAndNoPartialFile) {
    const std::filesystem::path small = dir.Path() / "small";
    // The disk holds 256 KiB in all. The 100 KiB original fits and the 300 KiB document below does
    // not, whether the mount's total or the per-file limit applies.
    SmallDisk disk(small, 256 * 1024);
    const std::string original = (small / "a.mp3").string();
    WriteByteFile(original, 100 * 1024, 7);
    const std::vector<uint8_t> before = ReadAll(original);
    AudioDocument* d = OpenDocument(documents, *registry, original, nullptr);
    ASSERT_NE(d, nullptr);
    // Three copies of the file do not fit beside it.
    d->InsertFragment(0, d->Fragments()[0].source, 0, d->Duration(), true);
    // After the first insert the document is 200 KiB, so half of it is the whole 100 KiB source
    // again: 300 KiB in three fragments, all from the original file.
    d->InsertFragment(0, d->Fragments()[0].source, 0, d->Duration() / 2, true);

    // The limit is applied only after the original was written and opened, so setting up the test
    // is never refused.
    disk.Fill();
    const bool saved = writer.Save(*d, SaveOptions::ForDocument(), nullptr);
    // The limit is lifted before the checks, since the fallback limit would also block the later
    // save elsewhere.
    disk.Restore();
    EXPECT_FALSE(saved);
    EXPECT_EQ(prompt.Errors(), std::vector<std::string>{
        "Error occurred during file saving. Perhaps not enough free space or you do not have "
        "sufficient permissions."});
    EXPECT_EQ(ReadAll(original), before);
    // Only the original remains: the failed save left no partial or temporary file in the folder.
    EXPECT_EQ(ListFolder(small), std::vector<std::string>{"a.mp3"});
    // The document is as it was: still modified, still undoable, still readable.
    EXPECT_TRUE(d->IsModified());
    EXPECT_TRUE(d->History().CanUndo());
    EXPECT_EQ(d->FragmentCount(), 3u);
    d->SetPath(dir.File("elsewhere.mp3"));
    // Saving outside the small disk succeeds with the full 300 KiB, so the document's sources
    // still read correctly after the failure.
    ASSERT_TRUE(writer.Save(*d, kSaveUntagged, nullptr));
    EXPECT_EQ(ReadAll(dir.File("elsewhere.mp3")).size(), 300u * 1024);
}

TEST_F(SaveTest, AReplaceThatFailsLeavesTheDocumentAsItWas) {
    AudioDocument* d = Open("a.mp3", 100, 0);
    d->RemoveRange(0, 10, true);
    std::filesystem::create_directory(dir.File("taken"));
    d->SetPath(dir.File("taken"));  // a folder cannot be replaced by a file
    EXPECT_FALSE(writer.Save(*d, kSaveUntagged, nullptr));
    // The failed replace reports the target path, leaves both folder entries as they were and
    // keeps the recorded removal, 90 units, undoable.
    EXPECT_EQ(prompt.Errors(), std::vector<std::string>{"Unable to rewrite file: " + dir.File("taken") + "."});
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"a.mp3", "taken"}));
    EXPECT_TRUE(d->IsModified());
    EXPECT_TRUE(d->History().CanUndo());
    EXPECT_EQ(d->Duration(), 90);
}

TEST_F(SaveTest, FailuresBeforeWritingAreReported) {
    AudioDocument* empty = documents.Add("");
    // With an empty path and no fragments, the first save cannot create a file at all.
    EXPECT_FALSE(writer.Save(*empty, SaveOptions::ForDocument(), nullptr));
    empty->SetPath(dir.File("empty.mp3"));
    // With a path in an existing folder, creating the file succeeds but its info cannot be read,
    // which gives a different message. The empty listing at the end shows the created file was not
    // left behind.
    EXPECT_FALSE(writer.Save(*empty, SaveOptions::ForDocument(), nullptr));
    empty->SetPath(dir.File("no/such/folder/x.mp3"));
    // A path whose folder does not exist fails at create, giving the first message again.
    EXPECT_FALSE(writer.Save(*empty, SaveOptions::ForDocument(), nullptr));
    EXPECT_EQ(prompt.Errors(), (std::vector<std::string>{
        "Unable to create file. Perhaps not enough free space or you do not have sufficient permissions.",
        "Unable to get result file info.",
        "Unable to create file. Perhaps not enough free space or you do not have sufficient permissions."}));
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{});
}

}  // namespace
