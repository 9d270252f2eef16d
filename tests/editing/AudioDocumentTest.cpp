// Edit-list operations of documents, the document set and the release of sources.
#include "editing/AudioDocument.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "support/TestSupport.h"

#include "ByteSource.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::TempDir;

namespace {

// A fragment reduced to a one-letter source name, its start and its length. The defaulted
// comparison lets a whole edit list be checked against a brace list in one assertion.
struct Span {
    char source;
    int64_t start, length;
    bool operator==(const Span&) const = default;
};

// Each test gets a fresh folder, a registry that opens every file as a ByteSource, and a document
// set over that registry. a.mp3 holds 1000 bytes (1000 ms) counting from byte 0, and b.mp3 holds
// 500 bytes counting from 100. Neither begins with 'W', so both count as MP3.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() : registry(MakeByteRegistry()), documents(*registry) {
        WriteByteFile(dir.File("a.mp3"), 1000, 0);
        WriteByteFile(dir.File("b.mp3"), 500, 100);
        OpenSources();
    }

    // Closing a document releases its sources: table cases open them again.
    void OpenSources() {
        a = registry->OpenSource(dir.File("a.mp3"), nullptr);
        b = registry->OpenSource(dir.File("b.mp3"), nullptr);
    }

    // The edit list with sources named 'a' and 'b'.
    std::vector<Span> Spans(const AudioDocument& d) const {
        std::vector<Span> spans;
        for (const Fragment& f : d.Fragments())
            spans.push_back({f.source == a ? 'a' : f.source == b ? 'b' : '?', f.start, f.length});
        return spans;
    }

    // The folder is declared before the registry and the set, so destruction runs set, then
    // registry, then folder. Documents let go of their sources while the registry still exists,
    // and the files go last.
    TempDir dir;
    std::unique_ptr<SourceRegistry> registry;
    DocumentSet documents;
    IFormatController* a = nullptr;
    IFormatController* b = nullptr;
};

TEST_F(DocumentTest, NamesReuseTheSmallestFreeNumberWhileIdsKeepGrowing) {
    AudioDocument* first = documents.Add("");
    AudioDocument* second = documents.Add("");
    EXPECT_EQ(first->Info().name, "Untitled 1");
    EXPECT_EQ(second->Info().name, "Untitled 2");
    documents.Remove(first);
    AudioDocument* third = documents.Add("");
    // The freed name number 1 is taken again, but the id goes on to 3. The removed document's id
    // is not given back.
    EXPECT_EQ(third->Info().name, "Untitled 1");
    EXPECT_EQ(third->Id(), 3);
    // After the removal the set holds second and third, so third sits at index 1 and index 2 is
    // past the end.
    EXPECT_EQ(documents.IndexOf(third), 1);
    EXPECT_EQ(documents.FindById(2), second);
    EXPECT_EQ(documents.At(2), nullptr);

    AudioDocument* withPath = documents.Add("/some/file.mp3");
    // Adding a path that is already open returns the existing document instead of making a second
    // one. Untitled documents are not found by an empty path.
    EXPECT_EQ(documents.Add("/some/file.mp3"), withPath);
    EXPECT_EQ(documents.FindByPath(""), nullptr);
}

TEST_F(DocumentTest, OpenDocumentCoversTheWholeSourceAndReturnsAnOpenPath) {
    AudioDocument* d = OpenDocument(documents, *registry, dir.File("a.mp3"), nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Info().name, "a.mp3");
    EXPECT_EQ(Spans(*d), (std::vector<Span>{{'a', 0, 1000}}));
    EXPECT_EQ(d->Info().title, "from " + dir.File("a.mp3"));  // tags come with the first content
    EXPECT_FALSE(d->IsModified());
    // Opening the same path again returns the same document rather than a copy.
    EXPECT_EQ(OpenDocument(documents, *registry, dir.File("a.mp3"), nullptr), d);

    // A path that cannot be opened yields null and leaves the set at its one document.
    EXPECT_EQ(OpenDocument(documents, *registry, dir.File("missing.mp3"), nullptr), nullptr);
    EXPECT_EQ(documents.Count(), 1u);
}

TEST_F(DocumentTest, InsertSplitsAtThePositionOrAppends) {
    struct Case {
        const char* name;
        int64_t position;
        std::vector<Span> expected;
    } cases[] = {
        {"inside the first fragment", 300, {{'a', 0, 300}, {'b', 10, 20}, {'a', 300, 700}, {'b', 0, 500}}},
        {"at the boundary", 1000, {{'a', 0, 1000}, {'b', 10, 20}, {'b', 0, 500}}},
        {"at the start", 0, {{'b', 10, 20}, {'a', 0, 1000}, {'b', 0, 500}}},
        {"at the end", 1500, {{'a', 0, 1000}, {'b', 0, 500}, {'b', 10, 20}}},
        {"negative", -5, {{'a', 0, 1000}, {'b', 0, 500}, {'b', 10, 20}}},
    };
    // Every case starts from a 0..1000 then b 0..500 and inserts b's 10..20. Inside a fragment,
    // that fragment is split around the insert: a 0..300, the insert, then a 300..700. A position
    // at or past the end, or a negative one, appends. The duration is 1000 + 500 + 20 = 1520 in
    // every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDocument* d = documents.Add("");
        d->AppendFragment(a, 0, 1000, false);
        d->AppendFragment(b, 0, 500, false);
        d->InsertFragment(c.position, b, 10, 20, false);
        EXPECT_EQ(Spans(*d), c.expected);
        EXPECT_EQ(d->Duration(), 1520);
        EXPECT_EQ(d->Info().duration, 1520u);
        EXPECT_TRUE(d->IsModified());
        // Removing the document releases a and b, so the fixture reopens them before the next case
        // uses the pointers.
        documents.Remove(d);
        OpenSources();
    }
}

TEST_F(DocumentTest, InvalidInsertsDoNothing) {
    AudioDocument* d = documents.Add("");
    // A null source, a negative start and a negative length are each refused, which leaves the
    // list empty.
    d->AppendFragment(nullptr, 0, 10, false);
    d->AppendFragment(a, -1, 10, false);
    d->AppendFragment(a, 0, -10, false);
    EXPECT_EQ(d->FragmentCount(), 0u);
}

TEST_F(DocumentTest, RemoveRangeCutsEveryOverlappedFragment) {
    struct Case {
        const char* name;
        int64_t start, length;
        std::vector<Span> expected;
    } cases[] = {
        {"inside one fragment", 100, 50, {{'a', 0, 100}, {'a', 150, 850}, {'b', 0, 500}}},
        {"across the boundary", 900, 200, {{'a', 0, 900}, {'b', 100, 400}}},
        {"a whole fragment", 1000, 500, {{'a', 0, 1000}}},
        {"from the start beyond the end", 0, 5000, {}},
        {"negative start", -1, 10, {{'a', 0, 1000}, {'b', 0, 500}}},
        {"zero length", 10, 0, {{'a', 0, 1000}, {'b', 0, 500}}},
        {"at the end", 1500, 10, {{'a', 0, 1000}, {'b', 0, 500}}},
    };
    // Removing 900..1100 keeps a 0..900 and cuts b's first 100 ms, leaving b from 100 for 400. A
    // range past the end is cut at the end. A negative start, a zero length or a start at the
    // document's end (1500) changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDocument* d = documents.Add("");
        d->AppendFragment(a, 0, 1000, false);
        d->AppendFragment(b, 0, 500, false);
        d->RemoveRange(c.start, c.length, true);
        EXPECT_EQ(Spans(*d), c.expected);
        documents.Remove(d);
        OpenSources();
    }
}

TEST_F(DocumentTest, ExtractRangeClipsAtTheEndAndLeavesTheDocumentAlone) {
    AudioDocument* d = documents.Add("");
    d->AppendFragment(a, 0, 1000, false);
    d->AppendFragment(b, 0, 500, false);
    // 950 + 1000 runs past the 1500 ms end, so only 550 ms come back: the last 50 ms of a and all
    // 500 ms of b. The document keeps its two fragments.
    const std::vector<Fragment> part = d->ExtractRange(950, 1000);
    ASSERT_EQ(part.size(), 2u);
    EXPECT_EQ(part[0], (Fragment{a, 0, 950, 50}));
    EXPECT_EQ(part[1], (Fragment{b, 0, 0, 500}));
    EXPECT_EQ(d->FragmentCount(), 2u);
    // A range starting at the document's end yields no fragments.
    EXPECT_TRUE(d->ExtractRange(1500, 10).empty());
}

TEST_F(DocumentTest, SourcesAreReleasedOnlyWhenNothingInTheDocumentUsesThem) {
    AudioDocument* d = documents.Add("");
    d->AppendFragment(a, 0, 1000, false);
    d->AppendFragment(b, 0, 500, false);
    ASSERT_EQ(registry->Count(), 2u);

    // A recorded removal keeps the source for its undo step.
    d->RemoveRange(1000, 500, true);
    EXPECT_TRUE(registry->Contains(b));
    // Undo brings back b's 500 ms, giving 1500 again, which needs b to have stayed open.
    d->History().Undo();
    EXPECT_EQ(d->Duration(), 1500);

    // Discarding the history releases what only the history used.
    d->RemoveRange(1000, 500, true);
    d->History().ClearAll();
    EXPECT_FALSE(registry->Contains(b));

    // An unrecorded removal of part of a source keeps it; removing the rest releases it.
    d->RemoveRange(0, 500, false);
    EXPECT_TRUE(registry->Contains(a));
    // a's remaining 500..1000 fragment was its last user, and the unrecorded removal left no
    // history holding a. Removing that fragment therefore closes a and empties the registry.
    d->RemoveFragmentAt(0);
    EXPECT_FALSE(registry->Contains(a));
    EXPECT_EQ(registry->Count(), 0u);
}

TEST_F(DocumentTest, AFileOpenInTwoDocumentsStaysOpenUntilBothReleaseIt) {
    // One document still reads a's controller under another path (a save-as whose reopen
    // failed); opening a's path again makes a second document on the same controller.
    AudioDocument* renamed = documents.Add(dir.File("elsewhere.mp3"));
    // This open is a second reference to a, beside the fixture's own, and it is handed to the
    // renamed document.
    renamed->AppendFragment(registry->OpenSource(dir.File("a.mp3"), nullptr), 0, 1000, false);
    AudioDocument* again = OpenDocument(documents, *registry, dir.File("a.mp3"), nullptr);
    ASSERT_NE(again, renamed);
    ASSERT_EQ(again->Fragments()[0].source, a);
    documents.Remove(again);
    // a stays open because the renamed document still reads from it, and its info still reports
    // 1000 ms.
    EXPECT_TRUE(registry->Contains(a));
    EXPECT_EQ(renamed->Fragments()[0].source->GetInfo().duration, 1000u);
    documents.Remove(renamed);
    registry->Release(a);  // the fixture's own open
    EXPECT_FALSE(registry->Contains(a));
}

TEST_F(DocumentTest, TagsStayWithADocumentThatIsEmptiedAndFilledAgain) {
    // The title set next replaces the "from <path>" title that the source brought with it.
    AudioDocument* d = OpenDocument(documents, *registry, dir.File("a.mp3"), nullptr);
    d->Tags().title = "Mine";
    // Everything replaced by a processed copy, and cut all then paste: the tags stay the
    // document's own; undo and redo keep them too.
    d->RemoveRange(0, d->Duration(), true);
    d->InsertFragment(0, b, 0, 500, true);
    EXPECT_EQ(d->Info().title, "Mine");
    EXPECT_EQ(d->Duration(), 500);
    // Two undos reverse the insert and then the removal, bringing back a's single fragment with
    // the title still set.
    d->History().Undo();
    d->History().Undo();
    EXPECT_EQ(Spans(*d), (std::vector<Span>{{'a', 0, 1000}}));
    EXPECT_EQ(d->Info().title, "Mine");
    // Redoing both steps in order ends at b's 500 ms alone.
    d->History().Redo();
    d->History().Redo();
    EXPECT_EQ(d->Info().title, "Mine");
    EXPECT_EQ(Spans(*d), (std::vector<Span>{{'b', 0, 500}}));
}

TEST_F(DocumentTest, ReleasingATemporarySourceDeletesItsFile) {
    const std::string path = dir.File("t.mp3");
    WriteByteFile(path, 10, 0);
    // t is 10 bytes counting from byte 0, so it opens as MP3. Marking it temporary is what makes
    // its release delete the file.
    IFormatController* t = registry->OpenSource(path, nullptr);
    t->SetTemporary(true);
    AudioDocument* d = documents.Add("");
    d->AppendFragment(t, 0, 10, false);
    // The only document using t goes, so t is released and its file deleted, while a.mp3, which is
    // not temporary, stays on disk.
    documents.Remove(d);
    EXPECT_FALSE(registry->Contains(t));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.mp3")));
}

TEST_F(DocumentTest, MixedKindsHaveNoOutputFormat) {
    // The first byte 'W' makes ByteSource report WAV, unlike a, which is MP3.
    WriteByteFile(dir.File("w.wav"), 100, 'W');
    IFormatController* w = registry->OpenSource(dir.File("w.wav"), nullptr);
    AudioDocument* d = documents.Add("");
    d->AppendFragment(a, 0, 1000, false);
    AudioFileInfo format;
    // With only MP3 material there is a single kind and so an output format. Adding the WAV source
    // makes it refuse one.
    EXPECT_TRUE(d->OutputFormat(format));
    d->AppendFragment(w, 0, 500, false);
    EXPECT_FALSE(d->AllSameKind());
    EXPECT_FALSE(d->OutputFormat(format));
}

TEST_F(DocumentTest, PeaksAreSharedOutBetweenTheOverlappedFragments) {
    AudioDocument* d = documents.Add("");
    d->AppendFragment(a, 0, 1000, false);
    d->AppendFragment(b, 0, 500, false);
    std::vector<PeakEntry> peaks;
    // ByteSource puts each request's start and end, cut to one byte, into low and high. The range
    // 500..1250 is 750 ms in 10 points, 75 ms each. a covers 500..1000, and b covers its own
    // 0..250.
    ASSERT_TRUE(d->GetPeaks(500, 1250, peaks, 10, 75.0));
    ASSERT_EQ(peaks.size(), 10u);
    // 500 of the 750 ms come from a (6 points: 10 x 500 / 750), the rest from b.
    EXPECT_EQ(peaks[0].low, 500 % 256);
    EXPECT_EQ(peaks[5].low, 500 % 256);
    // peaks[6] holding 0 and 250 shows that b was asked for its own 0..250, not for document time
    // 1000..1250.
    EXPECT_EQ(peaks[6].low, 0);
    EXPECT_EQ(peaks[6].high, 250);
    // An empty range, where the start equals the end, yields false.
    EXPECT_FALSE(d->GetPeaks(100, 100, peaks, 10, 1.0));
}

}  // namespace
