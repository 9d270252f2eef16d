// Undo and redo: the 20-step limit, groups, the restored position and the redo stack.
#include "editing/AudioDocument.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "support/TestSupport.h"

#include "ByteSource.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Each test gets a fresh byte file a.mp3 opened as a document whose Duration is 10000. The members
// must keep this order: documents is built from *registry, so registry has to be constructed first
// and destroyed after it.
class UndoTest : public ::testing::Test {
protected:
    UndoTest() : registry(MakeByteRegistry()), documents(*registry) {
        WriteByteFile(dir.File("a.mp3"), 10000, 0);
        document = OpenDocument(documents, *registry, dir.File("a.mp3"), nullptr);
    }

    TempDir dir;
    std::unique_ptr<SourceRegistry> registry;
    DocumentSet documents;
    AudioDocument* document = nullptr;
};

// Twenty-one removals of 100 from the start shorten the document by 2100. The history holds only
// 20 steps, so the first removal is dropped from it.
TEST_F(UndoTest, TheTwentyFirstStepDropsTheOldest) {
    for (int i = 0; i < 21; ++i)
        document->RemoveRange(0, 100, true);
    EXPECT_EQ(document->Duration(), 10000 - 2100);
    UndoHistory& history = document->History();
    EXPECT_EQ(history.UndoCount(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_GE(history.Undo(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), -1);
    // The first removal can no longer be undone.
    EXPECT_EQ(document->Duration(), 10000 - 100);
    // Redoing the 20 kept steps brings back the shortened document and empties the redo stack.
    for (int i = 0; i < 20; ++i)
        history.Redo();
    EXPECT_EQ(document->Duration(), 10000 - 2100);
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(UndoTest, TrimIsUndoneInOneStep) {
    const std::vector<Fragment> whole = document->Fragments();
    // A negative length selects backwards: 7000 dragged by -4000 covers 3000..7000. Trim removes
    // what lies after and before that span.
    DocumentEditing::Trim(*document, 7000, -4000);  // dragged leftwards: keeps 3000..7000
    ASSERT_EQ(document->FragmentCount(), 1u);
    EXPECT_EQ(document->Fragments()[0].start, 3000);
    EXPECT_EQ(document->Duration(), 4000);
    // The trim records two steps, yet a single Undo reverts both, because they are grouped.
    EXPECT_EQ(document->History().UndoCount(), 2u);
    document->History().Undo();
    EXPECT_EQ(document->Fragments(), whole);
    EXPECT_FALSE(document->History().CanUndo());
    document->History().Redo();
    EXPECT_EQ(document->Duration(), 4000);

    // A selection starting at 0 needs only the second removal.
    DocumentEditing::Trim(*document, 0, 1000);
    // Starting at 0 there is nothing before the selection to remove, so only one step is added and
    // the count goes from 2 to 3.
    EXPECT_EQ(document->History().UndoCount(), 3u);
}

TEST_F(UndoTest, RemovingRegionsIsOneUndo) {
    const std::vector<Fragment> whole = document->Fragments();
    // The zero-length region at 20 removes nothing, so 500 + 1000 + 2000 = 3500 is removed. The
    // remaining fragments are 0..1000, 1500..4000 and 5000..8000.
    DocumentEditing::RemoveRegions(*document, {{1000, 500}, {4000, 1000}, {8000, 2000}, {20, 0}});
    EXPECT_EQ(document->Duration(), 10000 - 3500);
    EXPECT_EQ(document->FragmentCount(), 3u);
    // Removing later regions first keeps the earlier offsets valid, so the second fragment still
    // starts at source offset 1500.
    EXPECT_EQ(document->Fragments()[1].start, 1500);  // later regions went first
    // One Undo restores all three regions and returns 10000, the end of the last region.
    EXPECT_EQ(document->History().Undo(), 10000);  // the end of the last region restored
    EXPECT_EQ(document->Fragments(), whole);
}

// Undoing a removal returns the end of the restored piece (2000 + 500), and redo returns its
// start. Undoing an insert returns its position, 500.
TEST_F(UndoTest, UndoReturnsWhereTheChangeWas) {
    document->RemoveRange(2000, 500, true);
    EXPECT_EQ(document->History().Undo(), 2500);  // end of the restored piece
    EXPECT_EQ(document->History().Redo(), 2000);
    IFormatController* source = document->Fragments()[0].source;
    document->InsertFragment(500, source, 0, 100, true);
    EXPECT_EQ(document->History().Undo(), 500);
}

// Source b is registered when it is opened, and it stays registered while an undone insert of it
// sits on the redo stack. A new edit discards that redo step, and b leaves the registry with it.
TEST_F(UndoTest, ANewEditEmptiesTheRedoStackAndReleasesWhatOnlyItUsed) {
    WriteByteFile(dir.File("b.mp3"), 300, 50);
    IFormatController* b = registry->OpenSource(dir.File("b.mp3"), nullptr);
    document->InsertFragment(100, b, 0, 300, true);
    document->History().Undo();
    EXPECT_TRUE(document->History().CanRedo());
    EXPECT_TRUE(registry->Contains(b));  // the redo step still needs it
    document->RemoveRange(0, 10, true);
    EXPECT_FALSE(document->History().CanRedo());
    EXPECT_FALSE(registry->Contains(b));
}

}  // namespace
