/*
 * Exercises undodata, which keeps snapshots of a KivLayer in an undo file and a redo file inside a
 * given folder, by pushing, undoing and redoing layers and checking both the layer's serialized
 * bytes and each file's length. SetState makes every numbered state serialize to its own length,
 * so the file sizes show which snapshots each stack holds. The tests hold that a push empties the
 * redo file and that empty stacks fail without writing. They hold that a failed write or read
 * leaves the layer and both stacks as they were, that a second store gets its own files, and that
 * Reset revives a store whose folder was missing.
 */
#include "document/UndoData.h"

#include "DocumentSamples.h"
#include "platform/sys/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A layer whose stored form tells the states apart: `yarns` yarns, each
// state a different size.
void SetState(KivLayer& layer, int state)
{
    // Each call fills the layer and then adds `state` more yarns, and the last yarn use's percent
    // takes the state number, so two different states differ in both bytes and length.
    samples::FillLayer(layer, 2, 10 + state, state);
    for (int i = 0; i < state; ++i)
        layer.Yarns.push_back(std::make_unique<Yarn>());
    // back() relies on FillLayer leaving at least one yarn use.
    layer.YarnUses.back()->Percent = state;
}

// A fresh layer in the given state, serialized, is the reference that ExpectState compares against
// and whose length the size checks use.
std::vector<std::uint8_t> BytesOfState(int state)
{
    KivLayer layer;
    SetState(layer, state);
    return samples::LayerBytes(layer);
}

std::int64_t SizeOfState(int state)
{
    return static_cast<std::int64_t>(BytesOfState(state).size());
}

std::int64_t SizeOf(const std::string& path)
{
    // A missing file reads as -1, so a size check on a deleted or never-created file cannot pass
    // as an empty one.
    return platform::FileSize(path).value_or(-1);
}

class UndoDataTest : public ::testing::Test {
protected:
    void ExpectState(const KivLayer& layer, int state) { EXPECT_EQ(samples::LayerBytes(layer), BytesOfState(state)); }

    // Gives each test its own folder for the store's files.
    testenv::ScratchFolder folder;
};

TEST_F(UndoDataTest, UndoAndRedoWalkTheHistoryWithTheFileLengthsOfEachStack)
{
    undodata store(folder.path());
    ASSERT_TRUE(store.IsOpen());
    const std::string und = folder.file("temp.und");
    const std::string rnd = folder.file("temp.rnd");
    EXPECT_EQ(store.UndoPath(), und);
    EXPECT_EQ(store.RedoPath(), rnd);
    // a, b and c are the snapshot lengths of states 1 to 3; each push appends one snapshot to the
    // undo file, so after pushing 1 and 2 it holds a + b.
    const std::int64_t a = SizeOfState(1), b = SizeOfState(2), c = SizeOfState(3);
    ASSERT_NE(a, b);

    KivLayer layer;
    layer.CursorColumn = 33;
    SetState(layer, 1);
    ASSERT_TRUE(store.PushState(layer));
    SetState(layer, 2);
    ASSERT_TRUE(store.PushState(layer));
    // State 3 is only the live layer and is in neither file yet.
    SetState(layer, 3);
    EXPECT_EQ(SizeOf(und), a + b);
    EXPECT_EQ(SizeOf(rnd), 0);

    // Undo appends the live layer to the redo file and pops the last undo snapshot. From undo a +
    // b with live state 3, the first undo leaves undo a, redo c and live 2; the second leaves undo
    // 0, redo c + b and live 1; redo pops b and saves live 1, giving undo a and redo c.
    const struct {
        const char* step;
        bool undo;
        int state;
        std::int64_t undoSize, redoSize;
        bool canUndo, canRedo;
    } steps[] = {
        {"undo to B", true, 2, a, c, true, true},
        {"undo to A", true, 1, 0, c + b, false, true},
        {"redo to B", false, 2, a, c, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_TRUE(s.undo ? store.Undo(layer) : store.Redo(layer));
        ExpectState(layer, s.state);
        EXPECT_EQ(SizeOf(und), s.undoSize);
        EXPECT_EQ(SizeOf(rnd), s.redoSize);
        EXPECT_EQ(store.CanUndo(), s.canUndo);
        EXPECT_EQ(store.CanRedo(), s.canRedo);
    }
    EXPECT_EQ(layer.CursorColumn, 33); // the chart state is not part of a snapshot

    // A push ends the redo history.
    ASSERT_TRUE(store.PushState(layer));
    EXPECT_FALSE(store.CanRedo());
    EXPECT_EQ(SizeOf(rnd), 0);
    // The live layer was state 2, so the push brings the undo file back to a + b.
    EXPECT_EQ(SizeOf(und), a + b);
    // With the redo file emptied, Redo fails and the layer keeps state 2.
    EXPECT_FALSE(store.Redo(layer));
    ExpectState(layer, 2);
}

TEST_F(UndoDataTest, EmptyStacksChangeAndWriteNothing)
{
    undodata store(folder.path());
    KivLayer layer;
    SetState(layer, 4);
    EXPECT_FALSE(store.CanUndo());
    EXPECT_FALSE(store.CanRedo());
    EXPECT_FALSE(store.Undo(layer));
    EXPECT_FALSE(store.Redo(layer));
    ExpectState(layer, 4);
    // Both files already exist at zero length after construction, since a missing one would read
    // as -1.
    EXPECT_EQ(SizeOf(store.UndoPath()), 0);
    EXPECT_EQ(SizeOf(store.RedoPath()), 0);
}

TEST_F(UndoDataTest, UndoRestoresYarnsAndYarnUsesToo)
{
    undodata store(folder.path());
    KivLayer layer;
    SetState(layer, 1);
    ASSERT_TRUE(store.PushState(layer));
    // Yarns, yarn uses, a bar's threading and the repeat fields are all changed, so the undo must
    // restore each of them from the snapshot and not only what SetState touches.
    layer.Yarns.clear();
    layer.YarnUses.clear();
    layer.Bars[0]->Threading.clear();
    layer.NeedleRepeat = 1;
    layer.RepeatMode = 1;
    ASSERT_TRUE(store.Undo(layer));
    ExpectState(layer, 1);
    EXPECT_EQ(layer.Yarns.size(), 4u);
    EXPECT_EQ(layer.Yarns[1]->PictureWidth(), 4);
}

TEST_F(UndoDataTest, ResetEmptiesBothStacksAndDestructionDeletesTheFiles)
{
    std::string und, rnd;
    {
        undodata store(folder.path());
        und = store.UndoPath();
        rnd = store.RedoPath();
        KivLayer layer;
        SetState(layer, 1);
        // Two pushes and one undo put one snapshot on each stack, so Reset has something to empty
        // in both.
        store.PushState(layer);
        store.PushState(layer);
        store.Undo(layer);
        ASSERT_TRUE(store.CanUndo() && store.CanRedo());
        EXPECT_TRUE(store.Reset());
        EXPECT_FALSE(store.CanUndo() || store.CanRedo());
        // Reset empties the files rather than deleting them, and the next push writes to them as
        // usual.
        EXPECT_EQ(SizeOf(und), 0);
        EXPECT_EQ(SizeOf(rnd), 0);
        ASSERT_TRUE(store.PushState(layer));
        EXPECT_EQ(SizeOf(und), SizeOfState(1));
    }
    // Destroying the store removes both files.
    EXPECT_FALSE(platform::FileExists(und));
    EXPECT_FALSE(platform::FileExists(rnd));
}

// A snapshot that cannot be written whole is never recorded, so a later undo
// cannot read a broken one into the design.
TEST_F(UndoDataTest, PushThatCannotBeWrittenIsNotRecorded)
{
    undodata store(folder.path());
    KivLayer layer;
    SetState(layer, 1);
    ASSERT_TRUE(store.PushState(layer));
    SetState(layer, 2);
    {
        // The test expects a limit only 100 bytes past the first snapshot to stop state 2 from
        // being written whole, so the push fails.
        const testenv::FileSizeLimit full(SizeOfState(1) + 100);
        EXPECT_FALSE(store.PushState(layer));
    }
    // The undo file is back to exactly one snapshot, with no partial bytes left from the failed
    // push.
    EXPECT_EQ(SizeOf(store.UndoPath()), SizeOfState(1));
    SetState(layer, 3);
    ASSERT_TRUE(store.Undo(layer));
    ExpectState(layer, 1);
    // Only state 1 was recorded, so one undo empties the undo stack.
    EXPECT_FALSE(store.CanUndo());
    // The store goes on working once there is room again.
    ASSERT_TRUE(store.Redo(layer));
    // Redo brings back state 3, the live layer that the undo saved, not the unrecorded state 2.
    ExpectState(layer, 3);
}

TEST_F(UndoDataTest, UndoThatCannotSaveTheCurrentLayerLeavesEverything)
{
    undodata store(folder.path());
    KivLayer layer;
    SetState(layer, 1);
    ASSERT_TRUE(store.PushState(layer));
    ASSERT_TRUE(store.PushState(layer));
    ASSERT_TRUE(store.Undo(layer)); // the redo file now holds a snapshot
    SetState(layer, 2);
    const std::int64_t redoSize = SizeOf(store.RedoPath());
    {
        // Only 10 more bytes fit in the redo file, too few for the live layer's snapshot, so Undo
        // must fail before it takes anything from the undo stack.
        const testenv::FileSizeLimit full(redoSize + 10);
        EXPECT_FALSE(store.Undo(layer));
    }
    ExpectState(layer, 2);
    EXPECT_TRUE(store.CanUndo());
    // The redo file keeps its length, so nothing half-written is left on it.
    EXPECT_EQ(SizeOf(store.RedoPath()), redoSize);
    // Once the limit is gone, the same undo succeeds and a redo returns the live state.
    ASSERT_TRUE(store.Undo(layer));
    ExpectState(layer, 1);
    ASSERT_TRUE(store.Redo(layer));
    ExpectState(layer, 2);
}

TEST_F(UndoDataTest, SnapshotThatCannotBeReadWholeLeavesTheDesign)
{
    const struct {
        const char* name;
        // The spoiler receives the undo file's path and the length of the one snapshot in it.
        void (*spoil)(const std::string& path, std::int64_t size);
    } cases[] = {
        {"truncated", [](const std::string& path, std::int64_t size) {
             // Cutting the file to half the snapshot's length leaves a snapshot that ends early.
             std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size / 2));
         }},
        {"bar count overwritten", [](const std::string& path, std::int64_t size) {
             platform::BinaryFile f(path, platform::BinaryFile::Mode::ReadWrite);
             // The snapshot's first yarn-count field, at offset 8, becomes huge.
             f.seek(8);
             // A count of 1 << 30 asks for far more data than the file holds.
             f.writeI32(1 << 30);
             f.close();
             (void)size;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new store; the previous one's destruction deleted its files, so the
        // same names are used again.
        undodata store(folder.path());
        KivLayer layer;
        SetState(layer, 1);
        EXPECT_TRUE(store.PushState(layer));
        SetState(layer, 2);
        c.spoil(store.UndoPath(), SizeOfState(1));
        // The unreadable snapshot stays counted on the undo stack, the live layer is untouched and
        // nothing is written to the redo file.
        EXPECT_FALSE(store.Undo(layer));
        ExpectState(layer, 2);
        EXPECT_TRUE(store.CanUndo());
        EXPECT_EQ(SizeOf(store.RedoPath()), 0);
    }
}

TEST_F(UndoDataTest, SecondInstanceKeepsTheFirstOnesHistory)
{
    undodata first(folder.path());
    KivLayer layer;
    SetState(layer, 1);
    ASSERT_TRUE(first.PushState(layer));
    SetState(layer, 2);
    {
        // While the first store holds the temp names, a second store in the same folder picks the
        // temp2 names.
        undodata second(folder.path());
        ASSERT_TRUE(second.IsOpen());
        EXPECT_EQ(second.UndoPath(), folder.file("temp2.und"));
        EXPECT_EQ(second.RedoPath(), folder.file("temp2.rnd"));
        KivLayer other;
        SetState(other, 5);
        ASSERT_TRUE(second.PushState(other));
        // Pushing to and resetting the second store touch only its own files, so the first keeps
        // its snapshot of state 1.
        EXPECT_TRUE(second.Reset());
    }
    EXPECT_EQ(SizeOf(first.UndoPath()), SizeOfState(1));
    ASSERT_TRUE(first.Undo(layer));
    ExpectState(layer, 1);
    // The second store's undo file is removed when that store is destroyed.
    EXPECT_FALSE(platform::FileExists(folder.file("temp2.und")));
}

TEST_F(UndoDataTest, StoreWithoutAFolderRefusesAndRecoversOnReset)
{
    const std::string missing = folder.file("later");
    undodata store(missing);
    // The folder does not exist yet, so the store cannot create its files.
    EXPECT_FALSE(store.IsOpen());
    KivLayer layer;
    SetState(layer, 1);
    EXPECT_FALSE(store.PushState(layer));
    EXPECT_FALSE(store.CanUndo());
    EXPECT_FALSE(store.Undo(layer));
    ASSERT_TRUE(platform::CreateFolder(missing));
    // Reset tries to open the files again, so the store works once the folder is there.
    EXPECT_TRUE(store.Reset());
    EXPECT_TRUE(store.PushState(layer));
    EXPECT_TRUE(store.CanUndo());
}

} // namespace
