/*
 * Checks how recorded edits are grouped into steps, and what undoing and redoing them hands back.
 * The first test plays tables of edits into a new history and undoes them until nothing is left;
 * the other two go through redo and the caret with edits of their own. Nothing is edited here: the
 * tests compare only the changes the history describes.
 */
#include "textstore/EditHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textstore::EditHistory;
using textstore::TextPos;

// One recorded edit, or (with `endTyping`) a caret move between edits.
struct Op {
    TextPos at;
    std::u16string removed;
    std::u16string inserted;
    // When set, the test calls EndTyping and leaves the other fields unread.
    bool endTyping = false;
};

// What undoing gives back, last step first.
struct Undone {
    TextPos from;
    TextPos to;
    std::u16string text;
};

// The undos must use up the history completely, so a row fixes the number of steps as well as
// their content.
struct HistoryCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<Undone> undos;
};

// Positions are line and column, counted from 0, so a line break put in at {0, 1} ends at {1, 0}.
// In the first row the three edits each start where the one before ended, and a single undo covers
// columns 0 to 4.
const HistoryCase kHistories[] = {
    {"a run of typing is one step",
     {{{0, 0}, u"", u"a"}, {{0, 1}, u"", u"b"}, {{0, 2}, u"", u"cd"}},
     {{{0, 0}, {0, 4}, u""}}},
    {"a caret move ends the run",
     {{{0, 0}, u"", u"a"}, {{}, u"", u"", true}, {{0, 1}, u"", u"b"}},
     {{{0, 1}, {0, 2}, u""}, {{0, 0}, {0, 1}, u""}}},
    {"typing elsewhere is a step of its own",
     {{{0, 0}, u"", u"a"}, {{0, 5}, u"", u"b"}},
     {{{0, 5}, {0, 6}, u""}, {{0, 0}, {0, 1}, u""}}},
    {"a line break is a step, and typing after it starts another",
     {{{0, 0}, u"", u"a"}, {{0, 1}, u"", u"\n"}, {{1, 0}, u"", u"b"}},
     {{{1, 0}, {1, 1}, u""}, {{0, 1}, {1, 0}, u""}, {{0, 0}, {0, 1}, u""}}},
    {"replacing a selection is a step; typing after it is another",
     {{{0, 1}, u"xy", u"Q"}, {{0, 2}, u"", u"R"}},
     {{{0, 2}, {0, 3}, u""}, {{0, 1}, {0, 2}, u"xy"}}},
    {"deleting is a step each time",
     {{{0, 3}, u"c", u""}, {{0, 2}, u"b", u""}},
     {{{0, 2}, {0, 2}, u"b"}, {{0, 3}, {0, 3}, u"c"}}},
    {"a removed line break comes back",
     {{{0, 3}, u"\nd", u"X"}},
     {{{0, 3}, {0, 4}, u"\nd"}}},
};

TEST(EditHistory, UndoGivesBackEachStepLastFirst)
{
    for (const HistoryCase& c : kHistories) {
        SCOPED_TRACE(c.name);
        EditHistory history;
        EXPECT_FALSE(history.CanUndo());
        for (const Op& op : c.ops) {
            // The edit's own position is also passed as the caret; this test does not look at the
            // caret that comes back.
            if (op.endTyping)
                history.EndTyping();
            else
                history.Record(op.at, op.removed, op.inserted, op.at);
        }
        for (const Undone& u : c.undos) {
            // An ASSERT leaves the whole test, so the rows after a failing one are not run; the
            // lines below need a change to look into.
            ASSERT_TRUE(history.CanUndo());
            const auto change = history.Undo();
            ASSERT_TRUE(change.has_value());
            EXPECT_EQ(change->from, u.from);
            EXPECT_EQ(change->to, u.to);
            EXPECT_EQ(change->text, u.text);
        }
        // Typing split into more steps than expected would show here, as a step left over.
        EXPECT_FALSE(history.CanUndo());
        EXPECT_FALSE(history.Undo().has_value());
    }
}

TEST(EditHistory, RedoDoesTheStepAgainUntilANewEdit)
{
    EditHistory history;
    history.Record({0, 1}, u"xy", u"Q", {0, 1});
    auto undo = history.Undo();
    ASSERT_TRUE(undo);
    EXPECT_TRUE(history.CanRedo());
    const auto redo = history.Redo();
    ASSERT_TRUE(redo);
    EXPECT_EQ(redo->from, (TextPos{0, 1}));
    EXPECT_EQ(redo->to, (TextPos{0, 3})); // "xy" stands there again after the undo
    EXPECT_EQ(redo->text, u"Q");
    EXPECT_FALSE(history.CanRedo());

    // Undone once more so that there is a step to redo, which the next edit then has to discard.
    history.Undo();
    history.Record({0, 0}, u"", u"z", {0, 0}); // a new edit forgets what was undone
    EXPECT_FALSE(history.CanRedo());

    // Typing right after an undo does not join the step before it.
    EditHistory typing;
    typing.Record({0, 0}, u"", u"a", {0, 0});
    typing.Record({0, 1}, u"", u"b", {0, 1});
    typing.Undo();
    typing.Redo();
    // This starts exactly where "ab" ends, so by position alone it would continue that run. Had it
    // joined, the one Undo below would take back all three letters and CanUndo would be false.
    typing.Record({0, 2}, u"", u"c", {0, 2});
    ASSERT_TRUE(typing.Undo());
    EXPECT_TRUE(typing.CanUndo());
}

// The caret goes back to where it stood before the step: a forward Delete leaves it
// before what it deleted, Backspace after it; redoing puts it after the new text.
TEST(EditHistory, UndoPutsTheCaretBackWhereItWas)
{
    struct CaretCase {
        const char* name;
        TextPos at;
        std::u16string removed;
        std::u16string inserted;
        TextPos caret;
        // The end of the inserted text: "ab" typed at {2, 1} gives {2, 3}, and a pure deletion
        // gives its start.
        TextPos redoneCaret;
    };
    // The first two rows record the same edit and differ only in the caret, so undo cannot work
    // the caret out from the text; it has to be the one given to Record.
    const CaretCase cases[] = {
        {"Delete of a line break", {0, 3}, u"\n", u"", {0, 3}, {0, 3}},
        {"Backspace of a line break", {0, 3}, u"\n", u"", {1, 0}, {0, 3}},
        {"typing", {2, 1}, u"", u"ab", {2, 1}, {2, 3}},
        {"a paste over a selection made backwards", {0, 1}, u"xy\nz", u"Q", {0, 1}, {0, 2}},
    };
    for (const CaretCase& c : cases) {
        EditHistory history;
        history.Record(c.at, c.removed, c.inserted, c.caret);
        const auto undo = history.Undo();
        ASSERT_TRUE(undo) << c.name;
        EXPECT_EQ(undo->caret, c.caret) << c.name;
        const auto redo = history.Redo();
        ASSERT_TRUE(redo) << c.name;
        EXPECT_EQ(redo->caret, c.redoneCaret) << c.name;
    }
}

}  // namespace
