#pragma once
// A document's undo and redo stacks of edit-list snapshots. Steps pushed inside a group share a
// group id, so one undo or redo reverts them together. Sources that only a discarded step still
// used are released through the document.
#include "editing/Fragment.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class AudioDocument;
class IFormatController;

struct UndoStep {
    std::vector<Fragment> fragments;
    std::string name;      // "Paste" or "Remove"
    int32_t groupId = -1;  // set when the step is pushed
};

class UndoHistory {
public:
    static constexpr size_t kMaxSteps = 20;

    explicit UndoHistory(AudioDocument& document) : m_document(document) {}
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Pushes a snapshot of the document's current edit list.
    void RecordUndo(const std::string& name);
    // Empties the redo stack, drops the oldest steps beyond the limit, and appends the step.
    void Push(UndoStep step);
    void BeginGroup() { m_groupOpen = true; }
    void EndGroup();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }
    // Reverts the newest group; returns the position where the change happened, -1 when nothing
    // was done.
    int64_t Undo();
    int64_t Redo();
    // Discards every step (closing a document, after a save).
    void ClearAll();

    // True when any step on either stack refers to the source.
    bool Uses(const IFormatController* source) const;

private:
    int64_t Apply(std::deque<UndoStep>& from, std::deque<UndoStep>& to);
    // Releases the sources of a step that was already taken off its stack and that nothing else
    // still uses.
    void Discard(const UndoStep& step);

    AudioDocument& m_document;
    std::deque<UndoStep> m_undo;
    std::deque<UndoStep> m_redo;
    bool m_groupOpen = false;
    int32_t m_groupCounter = 0;
};

// Keeps the steps recorded during its lifetime in one group.
class UndoGroup {
public:
    explicit UndoGroup(UndoHistory& history) : m_history(history) { m_history.BeginGroup(); }
    ~UndoGroup() { m_history.EndGroup(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoHistory& m_history;
};
