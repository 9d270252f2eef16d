#pragma once
// Holds back an action that must not run under an open question: while any modal dialog of the
// program is open (its own, a message box, a file dialog) the action waits, and it runs once the
// last one has closed. One action waits at a time.
#include <wx/modalhook.h>

#include <functional>

class wxEvtHandler;

class ModalDialogGate : public wxModalDialogHook {
public:
    // Waiting actions run through owner's queue, so they go with it; the gate lives no longer
    // than owner.
    explicit ModalDialogGate(wxEvtHandler* owner);
    ~ModalDialogGate() override;
    ModalDialogGate(const ModalDialogGate&) = delete;
    ModalDialogGate& operator=(const ModalDialogGate&) = delete;

    bool IsModalDialogOpen() const { return m_open > 0; }
    // Runs action now when no modal dialog is open; otherwise keeps it (unless one already waits)
    // until the last one closes. True when it ran now.
    bool RunOrHold(std::function<void()> action);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    wxEvtHandler* m_owner;
    int m_open = 0;
    std::function<void()> m_held;
};
