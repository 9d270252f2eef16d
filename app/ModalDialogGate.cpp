#include "app/ModalDialogGate.h"

#include <wx/event.h>

ModalDialogGate::ModalDialogGate(wxEvtHandler* owner) : m_owner(owner) { Register(); }

ModalDialogGate::~ModalDialogGate() { Unregister(); }

bool ModalDialogGate::RunOrHold(std::function<void()> action) {
    if (m_open == 0) {
        action();
        return true;
    }
    if (!m_held)
        m_held = std::move(action);
    return false;
}

int ModalDialogGate::Enter(wxDialog*) {
    ++m_open;
    return wxID_NONE;  // the dialog is shown as usual
}

void ModalDialogGate::Exit(wxDialog*) {
    if (m_open > 0)
        --m_open;
    if (m_open == 0 && m_held) {
        // After the dialog's own end has been handled; that may open the next question (a file
        // dialog after "Yes" to saving), under which the action waits again.
        std::function<void()> action = std::move(m_held);
        m_held = nullptr;
        m_owner->CallAfter([this, action = std::move(action)]() mutable { RunOrHold(std::move(action)); });
    }
}
