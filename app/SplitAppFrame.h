#pragma once
// The program's main window: caption bar with the menus, tool bar, the waveform over the list of
// open files, and the side sheet with the split settings and the tag fields over the format box. Every command arrives
// here (menus, tool buttons, keys, child windows) and runs against the shown document.
#include "app/CommandTable.h"
#include "app/WxSinks.h"
#include "editing/DocumentEditing.h"
#include "playback/PlayerControl.h"

#include <wx/bmpbndl.h>
#include <wx/frame.h>
#include <wx/listbase.h>
#include <wx/timer.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class AppSettings;
class AudioDocument;
class DocumentEditor;
class FileInfoBox;
class FileListCtrl;
class FileTagBox;
class FlickFreeButton;
class DesktopNotifications;
class GlobalHotKey;
class GlobalShortcutsPortal;
class ModalDialogGate;
class GraphView;
struct SkinImage;
class IFormatController;
class IProgressSink;
class NormalizeDlg;
class Recorder;
class SilenceDlg;
class SplitModeChecker;
class SplitWindow;
class ProgressRun;
struct SplitRange;
class TaskBarBaloon;
class TrayIcon;
class VolumeCtrl;
class CZPropertySheet;
class WindowEdges;
class WindowTitle;
struct AppServices;

class SplitAppFrame : public wxFrame {
public:
    static constexpr wxWindowID kId = 238;
    static constexpr int kToolButtonCount = 14;
    static constexpr int kHotKeyId = 215;

    // recorder may be null (no recording feature).
    SplitAppFrame(AppSettings& settings, AppServices& services, Recorder* recorder);
    ~SplitAppFrame() override;

    // The keyboard dispatcher, called for every event of the application: -1 when the event goes
    // on as usual, else whether it was handled (a key of a row is consumed, enabled or not).
    int FilterKey(wxEvent& event);
    CommandState GetCommandState() const;

    // Opening: the chosen, dropped or handed-over files, under a progress dialog.
    bool OpenWithProgress(const std::vector<std::string>& paths);
    bool OpenFiles(const std::vector<std::string>& paths, IProgressSink* progress);
    AudioDocument* OpenFile(const std::string& path, IProgressSink* progress);
    void ActivateDocument(AudioDocument* document);
    void LeaveDocument();
    bool SaveDocument(AudioDocument* document);
    bool AskSave(AudioDocument* document);
    bool CloseDocument(AudioDocument* document);
    bool CloseAll(bool keepRecording);

    // Recording. The Record command starts a recording, or stops a running one as the tray icon's
    // click does (StopRecordingAndShow); the hot key stops it with a balloon instead.
    void StartRecording(bool fromHotKey);
    void StopRecordingAndShow();
    void StopRecordingWithBalloon();

    AudioDocument* ShownDocument() const;
    GraphView* View() const { return m_view; }
    FileListCtrl* FileList() const { return m_fileList; }
    FileTagBox* TagPanel() const { return m_tagPanel; }
    SplitModeChecker* SplitPanel() const { return m_splitPanel; }
    FileInfoBox* InfoBox() const { return m_infoBox; }
    NormalizeDlg* NormalizeDialog() const { return m_normalizeDialog; }
    SilenceDlg* SilenceDialog() const { return m_silenceDialog; }
    SplitWindow* Splitter() const { return m_splitter; }
    CZPropertySheet* SideSheet() const { return m_sideSheet; }
    VolumeCtrl* VolumeControl() const { return m_volumeCtrl; }
    WindowTitle* TitleBar() const { return m_titleBar; }
    wxMenu* Menu(size_t index) const { return m_menus[index]; }
    FlickFreeButton* ToolButton(int id) const;
    bool IsSideSheetShown() const { return m_sideSheetShown; }
    void ShowSideSheet(bool show);
    bool IsPlaying() const { return m_player.IsPlaying(); }
    // The rectangle of the strip that shows or hides the side sheet.
    wxRect ToggleStripRect() const;

    void Render(wxDC& dc);

    // The notification area: the balloon for a few seconds; the tray icon in its recording or
    // idle state (only while closeToTray is on); the idle icon shown or removed after closeToTray
    // changed.
    void ShowBalloon(const wxString& title, const wxString& text, int milliseconds);
    void ShowTrayRecording(bool recording);
    void UpdateTrayIcon();
    TrayIcon* GetTrayIcon() const { return m_trayIcon.get(); }
    TaskBarBaloon* GetBalloon() const { return m_balloon; }
    // Whether Ctrl+Alt+R reaches this window from anywhere (another program may hold it).
    bool IsHotKeyRegistered() const;
    // How the recording key reaches the program here, or how to get one, in a line for the user.
    wxString HotKeyRoute() const;

private:
    struct ToolSpec;
    void BuildToolBar();
    void BuildMenus();
    void DoLayout();
    void BindCommands();
    void BuildTray();
    void GrabHotKey();
    void OnHotKey(wxCommandEvent& event);
    void ToggleRecordingFromHotKey();
    void BindHelpCommands();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnShowMainFrame(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnUpdateRange(wxUpdateUIEvent& event);
    void OnListItemSelected(wxListEvent& event);
    void OnFileCloseRequest(wxCommandEvent& event);
    void OnTagsChanged(wxCommandEvent& event);
    void OnCursorChanged(wxCommandEvent& event);
    void OnGraphScrolled(wxCommandEvent& event);
    void OnPlayTimer(wxTimerEvent& event);
    void OnPlaybackNews(wxThreadEvent& event);
    void OnVolumeChanged(wxCommandEvent& event);
    void OnRecordTimer(wxTimerEvent& event);

    // Commands.
    void OnOpen(wxCommandEvent& event);
    void OnOpenCue(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCloseCommand(wxCommandEvent& event);
    void OnCloseAll(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnTrim(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnFadeIn(wxCommandEvent& event);
    void OnFadeOut(wxCommandEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnSplit(wxCommandEvent& event);
    void OnJoin(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnSupport(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnInsertSilence(wxCommandEvent& event);
    void OnNormalize(wxCommandEvent& event);
    void OnNormalizePreview(wxCommandEvent& event);
    void OnNormalizeClosed(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnRecord(wxCommandEvent& event);

    // Runs a command as a menu item would, when its rule holds.
    void RunCommand(int id);
    void RunKeyAction(int action, bool shift);
    bool Copy();
    void Delete();
    void Fade(bool in);
    // What normalize works on in a document: all of it, or the selection of the shown one when
    // the change is not for all files.
    Selection NormalizeRange(AudioDocument* document);
    // Measures the gain of the shown document's range into the dialog and previews it.
    void DetectNormalizeGain();
    void StartPlaying();
    void StopPlaying();
    void SetPlayLook(bool playing);
    // A tool button that becomes Stop while its command runs (Play, Record): the stop pictures
    // when stop is set, else its own four (normal, pressed, hover, disabled), with the tool tip
    // and the text of its item in menu.
    void SetSwitchLook(int id, wxMenu* menu, bool stop, const SkinImage* const (&own)[4], const wxString& tip,
                       const wxString& menuText);
    // The refresh after an edit, from the step given on (1 to 6), with the new cursor position.
    void RefreshAfterEdit(int64_t position, bool ensureVisible = true);
    void RefreshFileRow();
    // Cut lines or silence regions for the shown document from the split panel's mode and values.
    void ReapplySplitMode();
    // Asks for a folder and writes the ranges of the shown document there as numbered parts.
    void RunSplit(const std::vector<SplitRange>& ranges);
    // Opens what a split or join wrote, as the user answers (or answered once for all).
    void OpenResults(const std::vector<std::string>& paths, IProgressSink* progress);
    // The "Save File As" dialog proposing name; empty when cancelled.
    std::string AskSavePath(const std::string& proposed, const wxString& wildcard);
    void ClearShown();
    // The tag page for the document: filled and enabled for MP3 documents, cleared and disabled
    // otherwise.
    void ShowTags(AudioDocument* document);
    bool Busy() const;
    // Whether a recording is going into the document.
    bool BeingRecorded(const AudioDocument& document) const;
    // Whether the document's edit list uses the source.
    static bool Uses(const AudioDocument& document, const IFormatController* source);
    // What the window does once the recorder has stopped: the usual look again, and the recorded
    // document made whole (with the pre-recorded sound when the user wants it).
    void RecordingEnded();
    // Extends every fragment of the recording in every open document to the recording's length;
    // when the shown document is one of them, the view follows (keeping the end in sight when
    // it was there).
    void FollowRecording(IFormatController* source);
    // The Record button, its tool tip, the Edit menu item and the level control while recording
    // or not.
    void SetRecordingLook(bool recording);
    // The view's and the tag page's interaction while recording (off) or not (on).
    void SetRecordingUiMode(bool recording);
    void BringForward();
    // The tag fields into the shown document.
    void StoreTags();

    AppSettings& m_settings;
    AppServices& m_services;
    Recorder* m_recorder;

    WxPlayerListener m_playerNews{this};
    PlayerControl m_player;
    wxTimer m_playTimer;
    wxTimer m_recordTimer;
    std::unique_ptr<TrayIcon> m_trayIcon;
    TaskBarBaloon* m_balloon = nullptr;
    std::unique_ptr<DesktopNotifications> m_notifications;  // a top-level window of its own, destroyed with the frame
    std::unique_ptr<GlobalHotKey> m_hotKey;
    // The recording key through the desktop portal, where the X11 grab is not possible.
    std::unique_ptr<GlobalShortcutsPortal> m_shortcutsPortal;
    // Holds a hot key or toggle command back while a question is open.
    std::unique_ptr<ModalDialogGate> m_modalGate;
    std::array<wxBitmapBundle, 3> m_toolBarImages;  // left cap, right cap, middle tile
    bool m_toggleHover = false;
    DocumentEditor* m_currentEditor = nullptr;
    GraphView* m_view = nullptr;
    SplitWindow* m_splitter = nullptr;
    FileListCtrl* m_fileList = nullptr;
    SplitModeChecker* m_splitPanel = nullptr;
    FileTagBox* m_tagPanel = nullptr;
    FileInfoBox* m_infoBox = nullptr;
    CZPropertySheet* m_sideSheet = nullptr;
    WindowTitle* m_titleBar = nullptr;
    // The resize border that stands in for the desktop's, which the frame asks not to draw.
    std::unique_ptr<WindowEdges> m_edges;
    VolumeCtrl* m_volumeCtrl = nullptr;
    std::array<FlickFreeButton*, kToolButtonCount> m_toolButtons{};
    // Owned by the caption bar.
    std::array<wxMenu*, 4> m_menus{};
    bool m_sideSheetShown = true;
    NormalizeDlg* m_normalizeDialog = nullptr;
    SilenceDlg* m_silenceDialog = nullptr;
    // The source of the recording the window follows, from its start until its end is handled.
    IFormatController* m_recordingSource = nullptr;
};
