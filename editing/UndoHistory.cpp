/*
 * Keeps bounded undo and redo stacks of whole edit-list snapshots. Apply moves the newest group
 * from one stack to the other, swapping each step's fragments with the document's current ones.
 * Group ids come from a counter that stays put while a group is open. Any step dropped from a
 * stack is handed to Discard so the document can release its sources.
 */
#include "editing/UndoHistory.h"

#include "editing/AudioDocument.h"

#include <algorithm>
#include <utility>

void UndoHistory::RecordUndo(const std::string& name) {
    Push(UndoStep{m_document.Fragments(), name, -1});
}

void UndoHistory::Push(UndoStep step) {
    while (!m_redo.empty()) {
        // The step leaves its stack before Discard, so the stacks no longer count it as a user of
        // its sources.
        UndoStep dropped = std::move(m_redo.back());
        m_redo.pop_back();
        Discard(dropped);
    }
    while (m_undo.size() >= kMaxSteps) {
        UndoStep dropped = std::move(m_undo.front());
        m_undo.pop_front();
        Discard(dropped);
    }
    // A step pushed outside a group takes the counter and moves it on. Inside a group the counter
    // stays, so later steps share the id until EndGroup moves it on.
    step.groupId = m_groupCounter;
    if (!m_groupOpen)
        ++m_groupCounter;
    m_undo.push_back(std::move(step));
}

void UndoHistory::EndGroup() {
    if (m_groupOpen)
        ++m_groupCounter;
    m_groupOpen = false;
}

int64_t UndoHistory::Undo() { return Apply(m_undo, m_redo); }

int64_t UndoHistory::Redo() { return Apply(m_redo, m_undo); }

int64_t UndoHistory::Apply(std::deque<UndoStep>& from, std::deque<UndoStep>& to) {
    if (from.empty())
        return -1;
    const int32_t group = from.back().groupId;
    int64_t position = -1;
    while (!from.empty() && from.back().groupId == group) {
        UndoStep step = std::move(from.back());
        from.pop_back();
        const std::vector<Fragment> current = m_document.Fragments();
        // The snapshot keeps the group id, so the step that comes back later is reverted as one
        // group again.
        to.push_back(UndoStep{current, step.name, step.groupId});

        // The change happened where the two lists stop sharing their tail.
        int64_t commonTail = 0;
        auto a = current.rbegin();
        auto b = step.fragments.rbegin();
        for (; a != current.rend() && b != step.fragments.rend(); ++a, ++b) {
            if (*a == *b) {
                commonTail += a->length;
                continue;
            }
            // Both fragments end at the same place in one source, so the shorter of them is still
            // shared.
            if (a->source == b->source && a->start + a->length == b->start + b->length)
                commonTail += a->start > b->start ? a->length : b->length;
            break;
        }
        int64_t total = 0;
        for (const Fragment& f : step.fragments)
            total += f.length;
        // Take a paste of B (50 ms) between A (100 ms) and C (200 ms), then undo it. C matches and
        // B differs from A, so commonTail is 200. The total is 300, giving position 100, where B
        // was.
        position = total - commonTail;

        m_document.ReplaceFragments(std::move(step.fragments));
    }
    return position;
}

void UndoHistory::ClearAll() {
    while (!m_undo.empty()) {
        UndoStep dropped = std::move(m_undo.back());
        m_undo.pop_back();
        Discard(dropped);
    }
    while (!m_redo.empty()) {
        UndoStep dropped = std::move(m_redo.back());
        m_redo.pop_back();
        Discard(dropped);
    }
}

bool UndoHistory::Uses(const IFormatController* source) const {
    auto uses = [source](const UndoStep& step) {
        return std::any_of(step.fragments.begin(), step.fragments.end(),
                           [source](const Fragment& f) { return f.source == source; });
    };
    return std::any_of(m_undo.begin(), m_undo.end(), uses) ||
           std::any_of(m_redo.begin(), m_redo.end(), uses);
}

void UndoHistory::Discard(const UndoStep& step) {
    m_document.ReleaseUnused(step.fragments);
}
