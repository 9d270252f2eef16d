/*
 * Builds and runs the editor's main window: skinned tool buttons, a volume control, a splitter
 * with the waveform view above the file list, a side sheet with split-mode and tag pages, an info
 * box and a drawn title bar that carries the menus. DoLayout places the children from the client
 * size, and Render paints the gradient background, the bevel, the tool bar caps and the strip that
 * shows or hides the sheet. Menu items, tool buttons and key presses all reach one set of
 * handlers. Each command is enabled from a CommandState snapshot that GetCommandState rebuilds
 * from the shown editor, the view, the recorder and the services.
 */
#include "app/SplitAppFrame.h"

#include "app/AppEvents.h"
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/DesktopNotifications.h"
#include "app/FileTexts.h"
#include "app/FileInfoBox.h"
#include "app/FileListCtrl.h"
#include "app/FilesDnD.h"
#include "app/GlobalHotKey.h"
#include "app/GlobalShortcutsPortal.h"
#include "app/KeyboardReturn.h"
#include "app/ModalDialogGate.h"
#include "app/SplitWindow.h"
#include "app/TaskBarBaloon.h"
#include "app/TrayIcon.h"
#include "editing/DocumentEditor.h"
#include "recording/Recorder.h"
#include "skin/SkinImages.h"
#include "ui/CZPropertySheet.h"
#include "ui/DesktopWindow.h"
#include "ui/FileTagBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/Mnemonics.h"
#include "ui/GraphView.h"
#include "ui/NormalizeDlg.h"
#include "ui/ScrollZone.h"
#include "ui/SetButtonImages.h"
#include "ui/SilenceDlg.h"
#include "ui/SkinColours.h"
#include "ui/SplitModeChecker.h"
#include "ui/VolumeCtrl.h"
#include "ui/WindowEdges.h"
#include "ui/WindowTitle.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/translation.h>

#include <algorithm>

namespace {

// Used as both the starting size and the minimum size.
const wxSize kFrameSize(800, 594);
const wxColour kFormatBoxBackground(63, 69, 89);
const wxColour kBevelLight(145, 147, 151);
const wxColour kBevelDark(35, 39, 44);
const wxColour kToggleHover(52, 59, 79);
constexpr int kTitleHeight = 25;
// The tool bar begins directly below the 25-pixel title bar.
constexpr int kToolBarY = 25;
constexpr int kSplitterX = 8;
constexpr int kSplitterY = 87;
constexpr int kSideSheetWidth = 299;
constexpr int kSideSheetHeight = 394;
constexpr int kSideSheetExpertHeight = 420;
// The side sheet's left edge is 305 pixels from the right edge. At 299 pixels wide, that leaves a
// 6-pixel margin on the right.
constexpr int kSideSheetInset = 305;
constexpr int kPlayPeriodMs = 40;
// These ids keep the two wxEVT_TIMER bindings apart.
constexpr int kRecordTimerId = 219;
constexpr int kPlayTimerId = 31;
constexpr int kVolumeRightMargin = 16;

// The four button states, in the order SetButtonImages takes them.
struct ToolImages {
    const SkinImage* normal;
    const SkinImage* pressed;
    const SkinImage* hover;
    const SkinImage* disabled;
};

// Pastes a skin name into four symbol names: CADENZO_TOOL_IMAGES(open) refers to
// skin_tool_open_normal, _pressed, _hover and _disabled.
#define CADENZO_TOOL_IMAGES(name) \
    ToolImages { &skin_tool_##name##_normal, &skin_tool_##name##_pressed, &skin_tool_##name##_hover, \
                 &skin_tool_##name##_disabled }

// The cross-cast to wxTextEntry succeeds for any control that is both a window and a text entry.
// MatchKeyRow gets the result so that a key can act differently while text is being typed.
bool FocusInText() {
    wxWindow* focus = wxWindow::FindFocus();
    // Text boxes and combo boxes are both text entries.
    return focus && dynamic_cast<wxTextEntry*>(focus);
}

}  // namespace

struct SplitAppFrame::ToolSpec {
    // BuildToolBar adds the left cap's width less 2 to this value.
    int x;  // from the end of the tool bar's left cap
    int id;
    wxSize size;
    const char* tip;
    ToolImages images;
};

namespace {

const ToolImages kStopImages = CADENZO_TOOL_IMAGES(stop);

}  // namespace

// Children are created in an order that later steps depend on. Tool buttons must exist before
// Render looks up the Record button, the title bar before BuildMenus adds menus to it, and every
// child before the final DoLayout moves them.
SplitAppFrame::SplitAppFrame(AppSettings& settings, AppServices& services, Recorder* recorder)
    : wxFrame(nullptr, kId, "Cadenzo", wxDefaultPosition, kFrameSize,
              wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX, "frame"),
      m_settings(settings),
      m_services(services),
      m_recorder(recorder),
      m_player(&services.prompt, &m_playerNews),
      m_playTimer(this, kPlayTimerId),
      m_recordTimer(this, kRecordTimerId),
      m_toolBarImages{LoadSkinBundle(skin_tool_spacer_left), LoadSkinBundle(skin_tool_separator),
                      LoadSkinBundle(skin_tool_spacer_right)} {
    // Required by the wxAutoBufferedPaintDC in OnPaint. Together with the empty erase handler, the
    // whole client area is painted in one buffered pass.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetSize(kFrameSize);
    SetMinSize(kFrameSize);
    SetBackgroundColour(SkinColours::kPanel);
    m_services.writer.SetSeamlessCuts(m_settings.GetSeamlessCuts());
    BuildTray();

    BuildToolBar();
    m_volumeCtrl = new VolumeCtrl(this, VolumeCtrl::kId, wxPoint(0, kToolBarY));  // placed by DoLayout
    m_volumeCtrl->SetValue(m_settings.GetVolume());

    m_splitter = new SplitWindow(this, SplitWindow::kId, wxPoint(kSplitterX, kSplitterY), wxSize(400, 400));
    m_splitter->SetSashColour(SkinColours::kPanel);
    m_view = new GraphView(m_splitter, &m_settings);
    m_view->SetHelpTextVisible(m_settings.GetShowHelpText());
    // Empty until a document is shown: no overview strip, disabled.
    m_view->Clear();
    m_fileList = new FileListCtrl(m_splitter);
    wxFont listFont = m_fileList->GetFont();
    listFont.SetPointSize(10);
    m_fileList->SetFont(listFont);
    m_fileList->SetupColumns();
    // The waveform view goes on top and the file list below, with the sash starting 250 pixels
    // down.
    m_splitter->SplitHorizontally(m_view, m_fileList, 250);

    m_sideSheet = new CZPropertySheet(this, 251, wxDefaultPosition, wxSize(kSideSheetWidth, kSideSheetHeight));
    m_sideSheet->SetBackgroundColour(SkinColours::kPanel);
    m_splitPanel = new SplitModeChecker(m_sideSheet);
    m_splitPanel->SetBackgroundColour(SkinColours::kPanel);
    m_splitPanel->SetTextColour(SkinColours::kText);
    m_splitPanel->Enable(false);
    m_sideSheet->SetPage1(m_splitPanel);
    m_tagPanel = new FileTagBox(m_sideSheet, FileTagBox::kId, wxPoint(0, 0),
                                wxSize(kSideSheetWidth, kSideSheetHeight - CZPropertySheet::kTabHeight));
    m_tagPanel->SetBackgroundColour(SkinColours::kPanel);
    m_sideSheet->SetPage2(m_tagPanel);
    m_tagPanel->SetTextColour(SkinColours::kText);
    m_tagPanel->Enable(false);
    m_infoBox = new FileInfoBox(this, FileInfoBox::kId);
    m_infoBox->SetBackgroundColour(kFormatBoxBackground);
    m_infoBox->SetTextColour(SkinColours::kText);

    // Created at the current client width; DoLayout keeps it as wide as the client area
    // afterwards.
    m_titleBar = new WindowTitle(this, wxID_ANY, wxPoint(0, 0), wxSize(GetClientSize().x, kTitleHeight));
    AskNoDecorations(this);
    m_edges = std::make_unique<WindowEdges>(this);
    BuildMenus();
    SetDropTarget(new FilesDnD(this));
    GrabHotKey();
    m_normalizeDialog = new NormalizeDlg(this);
    m_silenceDialog = new SilenceDlg(this);
    BindCommands();
    BindHelpCommands();
    // Runs last, once every child it moves or sizes exists.
    DoLayout();
}

SplitAppFrame::~SplitAppFrame() {
    // Tells the application now, while this is still a whole main window, that it is going: the
    // keyboard dispatcher must not reach it during the rest of the teardown.
    SendDestroyEvent();
    // The dialogs go with the frame's base; what they send then no longer reaches this frame.
    Unbind(wxEVT_NORMALIZE_PREVIEW, &SplitAppFrame::OnNormalizePreview, this, NormalizeDlg::kId);
    Unbind(wxEVT_NORMALIZE_CLOSED, &SplitAppFrame::OnNormalizeClosed, this, NormalizeDlg::kId);
    // Timers are stopped before the player and the editor so that no tick arrives while they are
    // torn down.
    m_playTimer.Stop();
    m_recordTimer.Stop();
    m_player.Stop();
    // The view is a child window that goes with the frame's base, so the editor is detached from
    // it first.
    if (m_currentEditor)
        m_currentEditor->SetView(nullptr);
    m_hotKey.reset();
    m_trayIcon.reset();
    m_balloon->Destroy();
}

void SplitAppFrame::BuildToolBar() {
    // Each x is the previous button's x plus its width: Open at 8 plus 46 gives Save at 54, Fade
    // Out is 54 wide so Insert Silence sits at 422+54=476, and Normalize is 58 wide so Play sits
    // at 580. The table's order is also the order of m_toolButtons.
    static const ToolSpec kTools[kToolButtonCount] = {
        {8, ID_OPEN, {46, 54}, wxTRANSLATE("Open File (Ctrl+O)"), CADENZO_TOOL_IMAGES(open)},
        {54, ID_SAVE, {46, 54}, wxTRANSLATE("Save (Ctrl+S)"), CADENZO_TOOL_IMAGES(save)},
        {100, ID_COPY, {46, 54}, wxTRANSLATE("Copy selected fragment (Ctrl+C)"), CADENZO_TOOL_IMAGES(copy)},
        {146, ID_PASTE, {46, 54}, wxTRANSLATE("Paste fragment from the clipboard (Ctrl+V)"), CADENZO_TOOL_IMAGES(paste)},
        {192, ID_DELETE, {46, 54}, wxTRANSLATE("Delete selection  (Del)"), CADENZO_TOOL_IMAGES(delete)},
        {238, ID_TRIM, {46, 54}, wxTRANSLATE("Crop/Trim the selected fragment (Ctrl+T)"), CADENZO_TOOL_IMAGES(crop)},
        {284, ID_SPLIT, {46, 54}, wxTRANSLATE("Cut along the lines  (Ctrl+B)"), CADENZO_TOOL_IMAGES(split)},
        {330, ID_JOIN, {46, 54}, wxTRANSLATE("Join Files  (Ctrl+J)"), CADENZO_TOOL_IMAGES(join)},
        {376, ID_FADE_IN, {46, 54}, wxTRANSLATE("Fade In (Ctrl+\"+\")"), CADENZO_TOOL_IMAGES(fadein)},
        {422, ID_FADE_OUT, {54, 54}, wxTRANSLATE("Fade Out (Ctrl+\"-\")"), CADENZO_TOOL_IMAGES(fadeout)},
        {476, ID_INSERT_SILENCE, {46, 54}, wxTRANSLATE("Insert Silence"), CADENZO_TOOL_IMAGES(silence)},
        {522, ID_NORMALIZE, {58, 54}, wxTRANSLATE("Normalize (Ctrl+N)"), CADENZO_TOOL_IMAGES(normalize)},
        {580, ID_PLAY, {46, 54}, wxTRANSLATE("Play (Ctrl+P)"), CADENZO_TOOL_IMAGES(play)},
        {626, ID_RECORD, {46, 54}, wxTRANSLATE("Start Recording (Ctrl+Alt+R)"), CADENZO_TOOL_IMAGES(record)},
    };
    // For example, a left cap 20 pixels wide puts Open at x=18+8=26.
    const int c = m_toolBarImages[0].GetDefaultSize().x - 2;
    for (size_t i = 0; i < kToolButtonCount; ++i) {
        const ToolSpec& tool = kTools[i];
        auto* button = new FlickFreeButton(this, tool.id, wxPoint(c + tool.x, kToolBarY), tool.size);
        SetButtonImages(button, tool.images.normal, tool.images.pressed, tool.images.hover, tool.images.disabled);
        // wxTRANSLATE only marks the tips for extraction; they are translated here, at run time.
        button->SetToolTip(wxGetTranslation(tool.tip));
        m_toolButtons[i] = button;
    }
}

// Switches a button between its own four images and the Stop images, and sets the button's tip and
// the menu item's label to match. If the menu has no item with this id, only the button changes.
void SplitAppFrame::SetSwitchLook(int id, wxMenu* menu, bool stop, const SkinImage* const (&own)[4],
                                  const wxString& tip, const wxString& menuText) {
    static const SkinImage* const kStop[4] = {&skin_tool_stop_normal, &skin_tool_stop_pressed, &skin_tool_stop_hover,
                                              &skin_tool_stop_disabled};
    // A reference to whichever four-image array applies, so that the button receives the images in
    // state order.
    const SkinImage* const (&pictures)[4] = stop ? kStop : own;
    FlickFreeButton* button = ToolButton(id);
    SetButtonImages(button, pictures[0], pictures[1], pictures[2], pictures[3]);
    button->SetToolTip(tip);
    if (wxMenuItem* item = menu->FindItem(id))
        item->SetItemLabel(menuText);
}

// A linear search over the tool buttons; null for an id that is not in kTools.
FlickFreeButton* SplitAppFrame::ToolButton(int id) const {
    for (FlickFreeButton* button : m_toolButtons)
        if (button->GetId() == id)
            return button;
    return nullptr;
}

void SplitAppFrame::BuildMenus() {
    const auto& layouts = MainMenus();
    std::vector<wxString> titles;
    for (const MenuLayout& layout : layouts)
        titles.emplace_back(wxGetTranslation(layout.title));
    // Mnemonics are chosen across all the menu titles at once, and separately for each menu's item
    // texts.
    titles = AddMnemonics(titles);
    // A layout beyond the size of m_menus gets no menu.
    for (size_t i = 0; i < layouts.size() && i < m_menus.size(); ++i) {
        std::vector<wxString> texts;
        // Negative ids are separators and get no text. The text iterator in the loop below
        // therefore advances only on real items: ids {OPEN, -1, SAVE} yield two texts with a
        // separator between them.
        for (int id : layouts[i].ids)
            if (id >= 0)
                texts.emplace_back(wxGetTranslation(FindCommand(id)->menuText));
        texts = AddMnemonics(texts);
        auto* menu = new wxMenu;
        auto text = texts.begin();
        for (int id : layouts[i].ids) {
            if (id < 0)
                menu->AppendSeparator();
            else
                menu->Append(id, *text++);
        }
        m_menus[i] = menu;
        m_titleBar->AddMenu(titles[i], menu);
    }
}

void SplitAppFrame::BindCommands() {
    Bind(wxEVT_PAINT, &SplitAppFrame::OnPaint, this);
    // The title follows the shown document and its unsaved changes, whatever changed them.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        const AudioDocument* shown = ShownDocument();
        m_titleBar->SetCaption(FormatWindowTitle(shown ? shown->Info().name : std::string(), shown && shown->IsModified()));
        event.Skip();
    });
    // An empty erase handler keeps the background from being cleared before the buffered paint,
    // which would flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &SplitAppFrame::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &SplitAppFrame::OnLeftDown, this);
    Bind(wxEVT_MOTION, &SplitAppFrame::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &SplitAppFrame::OnMouseMove, this);
    Bind(wxEVT_CLOSE_WINDOW, &SplitAppFrame::OnCloseWindow, this);
    Bind(wxEVT_SHOW_MAIN_FRAME, &SplitAppFrame::OnShowMainFrame, this, kId);
    Bind(wxEVT_OPEN_FILES, [this](wxThreadEvent& event) {
        OpenWithProgress(event.GetPayload<std::vector<std::string>>());
    }, kId);
    // Skip lets the splitter finish moving the sash. Refresh then repaints the frame around it.
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        event.Skip();
        Refresh();
    }, SplitWindow::kId);
    Bind(wxEVT_OPEN_REQUEST, &SplitAppFrame::OnOpen, this, SplitWindow::kId);
    Bind(wxEVT_GRAPH_CURSOR_CHANGED, &SplitAppFrame::OnCursorChanged, this, GraphView::kId);
    Bind(wxEVT_GRAPH_SCROLLED, &SplitAppFrame::OnGraphScrolled, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &SplitAppFrame::OnListItemSelected, this, FileListCtrl::kId);
    Bind(wxEVT_FILE_CLOSE_REQUEST, &SplitAppFrame::OnFileCloseRequest, this, FileListCtrl::kId);
    Bind(wxEVT_TAGS_CHANGED, &SplitAppFrame::OnTagsChanged, this, FileTagBox::kId);
    Bind(wxEVT_TIMER, &SplitAppFrame::OnPlayTimer, this, kPlayTimerId);
    Bind(wxEVT_PLAYBACK_NEWS, &SplitAppFrame::OnPlaybackNews, this);
    // The captured mode starts at -1, so the first event counts as a change unless the mode itself
    // is -1. Later events act only when the panel's mode differs from the one last seen.
    Bind(wxEVT_SPLIT_PARAMS_CHANGED, [this, mode = -1](wxCommandEvent&) mutable {
        ReapplySplitMode();
        if (mode == m_splitPanel->GetMode())
            return;
        mode = m_splitPanel->GetMode();
        // After a change of mode the keyboard is the waveform's, unless the mode's box takes typing.
        KeyboardReturn keyboard(this, m_view);
    }, SplitModeChecker::kId);
    // Switching the panel's expert mode changes the side sheet's height (394 or 420), which moves
    // the info box.
    Bind(wxEVT_SPLIT_LAYOUT_CHANGED, [this](wxCommandEvent&) {
        DoLayout();
        Refresh();
    }, SplitModeChecker::kId);
    // The panel's action button runs the command itself, but never on a document being recorded
    // into: a recording keeps extending its fragments.
    Bind(wxEVT_SPLIT_START, [this](wxCommandEvent& event) {
        if (!Busy())
            OnSplit(event);
    }, SplitModeChecker::kId);
    Bind(wxEVT_REMOVE_SILENCE_START, [this](wxCommandEvent&) {
        if (!Busy())
            Delete();
    }, SplitModeChecker::kId);
    Bind(wxEVT_VOLUME_CHANGED, &SplitAppFrame::OnVolumeChanged, this, VolumeCtrl::kId);
    Bind(wxEVT_NORMALIZE_PREVIEW, &SplitAppFrame::OnNormalizePreview, this, NormalizeDlg::kId);
    Bind(wxEVT_NORMALIZE_CLOSED, &SplitAppFrame::OnNormalizeClosed, this, NormalizeDlg::kId);
    Bind(wxEVT_TIMER, &SplitAppFrame::OnRecordTimer, this, kRecordTimerId);

    // Menu items and tool buttons (and the view's zoom buttons) reach the same handlers.
    const std::pair<int, void (SplitAppFrame::*)(wxCommandEvent&)> handlers[] = {
        {ID_OPEN, &SplitAppFrame::OnOpen},       {ID_OPEN_CUE, &SplitAppFrame::OnOpenCue},
        {ID_SAVE, &SplitAppFrame::OnSave},       {ID_SAVE_AS, &SplitAppFrame::OnSave},
        {ID_CLOSE, &SplitAppFrame::OnCloseCommand},     {ID_CLOSE_ALL, &SplitAppFrame::OnCloseAll},
        {ID_EXIT, &SplitAppFrame::OnExit},       {ID_UNDO, &SplitAppFrame::OnUndo},
        {ID_REDO, &SplitAppFrame::OnRedo},       {ID_COPY, &SplitAppFrame::OnCopy},
        {ID_CUT, &SplitAppFrame::OnCut},         {ID_PASTE, &SplitAppFrame::OnPaste},
        {ID_DELETE, &SplitAppFrame::OnDelete},   {ID_TRIM, &SplitAppFrame::OnTrim},
        {ID_FADE_IN, &SplitAppFrame::OnFadeIn},  {ID_FADE_OUT, &SplitAppFrame::OnFadeOut},
        {ID_ZOOM_IN, &SplitAppFrame::OnZoom},    {ID_ZOOM_OUT, &SplitAppFrame::OnZoom},
        {ID_PLAY, &SplitAppFrame::OnPlay},       {ID_SPLIT, &SplitAppFrame::OnSplit},
        {ID_JOIN, &SplitAppFrame::OnJoin},
        {ID_INSERT_SILENCE, &SplitAppFrame::OnInsertSilence}, {ID_NORMALIZE, &SplitAppFrame::OnNormalize},
        {ID_PREFERENCES, &SplitAppFrame::OnPreferences},
        {ID_RECORD, &SplitAppFrame::OnRecord},
    };
    // Each id is bound for wxEVT_MENU and for wxEVT_BUTTON, so a menu item and a tool button with
    // the same id run the same handler.
    for (const auto& [id, handler] : handlers) {
        Bind(wxEVT_MENU, handler, this, id);
        Bind(wxEVT_BUTTON, handler, this, id);
    }
    // Ids inside the command range are left to the single ranged binding below, so no id receives
    // two update-UI handlers.
    for (const auto& layout : MainMenus())
        for (int id : layout.ids)
            if (id >= 0 && (id < kCommandRangeFirst || id > kCommandRangeLast))
                Bind(wxEVT_UPDATE_UI, &SplitAppFrame::OnUpdateCommand, this, id);
    Bind(wxEVT_UPDATE_UI, &SplitAppFrame::OnUpdateRange, this, kCommandRangeFirst, kCommandRangeLast);
}

// Layout.

wxRect SplitAppFrame::ToggleStripRect() const {
    // A 6-pixel strip just right of the bevel. For a splitter at x=8 that is 784 wide, the
    // inflated rectangle ends at 793 (GetRight is x+width-1), so the strip spans x=794 to 799.
    const wxRect around = m_splitter->GetRect().Inflate(2);
    return wxRect(around.GetRight() + 1, around.y, 6, around.height);
}

void SplitAppFrame::DoLayout() {
    const wxSize client = GetClientSize();
    const int w = client.x, h = client.y;
    m_titleBar->SetSize(0, 0, w, kTitleHeight);
    m_volumeCtrl->Move(w - VolumeCtrl::kWidth - kVolumeRightMargin, kToolBarY);
    // With the sheet hidden, a client 800 wide gives the splitter 784 pixels; with the sheet shown
    // it gets 479.
    const int splitterWidth = m_sideSheetShown ? w - 321 : w - 16;
    // std::max keeps both sizes at 1 or more when the client area is very small.
    m_splitter->SetSize(kSplitterX, kSplitterY, std::max(1, splitterWidth), std::max(1, h - 101));
    m_sideSheet->SetSize(w - kSideSheetInset, 85, kSideSheetWidth,
                         m_splitPanel->IsExpertMode() ? kSideSheetExpertHeight : kSideSheetHeight);
    m_sideSheet->Show(m_sideSheetShown);
    // GetBottom()+1 is the sheet's y plus its height. In normal mode that is 85+394=479, so the
    // info box starts at 483.
    const int infoTop = m_sideSheet->GetRect().GetBottom() + 1 + 4;
    m_infoBox->SetPosition(wxPoint(w - kSideSheetInset, infoTop));
    // The info box is shown only if it ends above h-12, where the dark bottom bands begin.
    m_infoBox->Show(m_sideSheetShown && infoTop + m_infoBox->GetSize().y <= h - 12);
}

void SplitAppFrame::ShowSideSheet(bool show) {
    m_sideSheetShown = show;
    DoLayout();
    // The splitter's width has just changed, so the editor redraws its peaks for the new view
    // width.
    if (m_currentEditor)
        m_currentEditor->RefreshPeaks(true, true);
    Refresh();
}

void SplitAppFrame::OnSize(wxSizeEvent& event) {
    // Skip lets the frame's own size handling run as well.
    event.Skip();
    DoLayout();
    if (m_currentEditor) {
        // The view's width has changed, so the editor updates the view length before it redraws
        // the peaks.
        m_currentEditor->UpdateViewLength();
        m_currentEditor->RefreshPeaks(true, true);
    }
    Refresh();
}

void SplitAppFrame::OnLeftDown(wxMouseEvent& event) {
    if (ToggleStripRect().Contains(event.GetPosition()))
        ShowSideSheet(!m_sideSheetShown);
    event.Skip();
}

void SplitAppFrame::OnMouseMove(wxMouseEvent& event) {
    // Leaving the window always clears the hover. The strip is repainted only when the hover state
    // changes.
    const bool hover = event.GetEventType() != wxEVT_LEAVE_WINDOW && ToggleStripRect().Contains(event.GetPosition());
    if (hover != m_toggleHover) {
        m_toggleHover = hover;
        RefreshRect(ToggleStripRect());
    }
    event.Skip();
}

// Painting.

void SplitAppFrame::Render(wxDC& dc) {
    const wxSize client = GetClientSize();
    const int w = client.x, h = client.y;
    struct Band {
        int top, bottom;
        wxColour from, to;
    };
    // Bands are fractions of the client height. For h=594 they run 0-24, 24-302, 302-504, 504-582,
    // 582-588 and 588-594, since 594*51/100 truncates to 302 and 594*85/100 to 504.
    const Band bands[] = {
        {0, 24, {3, 4, 6}, {90, 98, 123}},
        {24, h * 51 / 100, {90, 98, 123}, {72, 79, 99}},
        {h * 51 / 100, h * 85 / 100, {72, 79, 99}, {63, 69, 89}},
        {h * 85 / 100, h - 12, {63, 69, 89}, {63, 69, 89}},
        {h - 12, h - 6, {63, 69, 89}, {5, 6, 8}},
        {h - 6, h, {5, 6, 8}, {42, 51, 82}},
    };
    for (const Band& band : bands) {
        // Skips any band that has no height in a short window.
        if (band.bottom > band.top)
            dc.GradientFillLinear(wxRect(0, band.top, w, band.bottom - band.top), band.from, band.to, wxSOUTH);
    }

    // A two-pixel bevel round the splitter, light outside and dark inside.
    const wxRect splitter = m_splitter->GetRect();
    // With a transparent brush, the rectangles are drawn as outlines only.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(kBevelLight));
    dc.DrawRectangle(wxRect(splitter).Inflate(2));
    dc.SetPen(wxPen(kBevelDark));
    dc.DrawRectangle(wxRect(splitter).Inflate(1));

    // Tool bar: the caps and the tile between the Record button and the right cap.
    const wxBitmap left = m_toolBarImages[0].GetBitmapFor(this);
    const wxBitmap right = m_toolBarImages[1].GetBitmapFor(this);
    const wxBitmap tile = m_toolBarImages[2].GetBitmapFor(this);
    const wxSize rightSize = m_toolBarImages[1].GetDefaultSize();
    // The right cap sits 6 pixels in from the right edge, as the left cap sits at x=6.
    const int rightX = w - 6 - rightSize.x;
    if (left.IsOk())
        dc.DrawBitmap(left, 6, kToolBarY, true);
    if (tile.IsOk()) {
        // A width of at least 1 keeps the loop advancing even if the tile reports a width of 0.
        const int tileWidth = std::max(1, m_toolBarImages[2].GetDefaultSize().x);
        // Tiles start 46 pixels past the Record button's x, its width in kTools.
        for (int x = ToolButton(ID_RECORD)->GetPosition().x + 46; x < rightX; x += tileWidth)
            dc.DrawBitmap(tile, x, kToolBarY, true);
    }
    if (right.IsOk())
        dc.DrawBitmap(right, rightX, kToolBarY, true);

    // The strip that shows or hides the side sheet, with an arrow pointing where the sheet goes.
    const wxRect strip = ToggleStripRect();
    if (m_toggleHover) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kToggleHover));
        dc.DrawRectangle(strip);
    }
    // The arrow's points lie 11, 15 and 19 pixels below top, so its middle point lands on the
    // strip's vertical centre.
    const int top = strip.y + strip.height / 2 - 15;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SkinColours::kText));
    // The skin has no arrow pictures for the strip yet; a small triangle stands in: pointing
    // right (hide the sheet) while it is shown, left while it is hidden.
    const int tip = m_sideSheetShown ? strip.x + 5 : strip.x + 1;
    const int base = m_sideSheetShown ? strip.x + 1 : strip.x + 5;
    const wxPoint arrow[3] = {wxPoint(base, top + 11), wxPoint(tip, top + 15), wxPoint(base, top + 19)};
    dc.DrawPolygon(3, arrow);
}

void SplitAppFrame::OnPaint(wxPaintEvent&) {
    // Draws into a buffer and copies it to the window in one step.
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}

// Command state, update-UI and keys.

AudioDocument* SplitAppFrame::ShownDocument() const {
    return m_currentEditor ? &m_currentEditor->Document() : nullptr;
}

// True only while the shown document is the one the recorder is writing into.
bool SplitAppFrame::Busy() const { return m_currentEditor && BeingRecorded(m_currentEditor->Document()); }

bool SplitAppFrame::BeingRecorded(const AudioDocument& document) const {
    // A document counts as recorded into when one of its sources is the recorder's controller.
    return m_recorder && m_recorder->IsRecording() && Uses(document, m_recorder->GetController());
}

bool SplitAppFrame::Uses(const AudioDocument& document, const IFormatController* source) {
    const auto sources = document.Sources();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

CommandState SplitAppFrame::GetCommandState() const {
    CommandState state;
    state.documents = m_services.documents.Count();
    state.recording = m_recorder && m_recorder->IsRecording();
    state.clipboard = m_services.clipboard.HasData();
    AudioDocument* document = ShownDocument();
    // With no shown document, only the document count, recording and clipboard fields are set; the
    // rest keep their defaults.
    if (!document)
        return state;
    state.editor = true;
    state.modified = document->IsModified();
    state.busy = Busy();
    state.canUndo = document->History().CanUndo();
    state.canRedo = document->History().CanRedo();
    state.selection = m_view->HasSelection();
    state.regionMode = m_view->IsRegionMode();
    state.regionsPresent = !m_view->GetRegions().empty();
    // A negative cursor position means that no cursor is set.
    state.cursorSet = m_view->GetCursorPosition() >= 0;
    state.cutLinesOrRegions = !m_view->GetCutLines().empty() || state.regionsPresent;
    const double zoom = m_currentEditor->MsPerPixel();
    // There is room to zoom in while the current level is above the finest one. Zooming out also
    // needs the document to be longer than the part now visible.
    state.zoomInRoom = zoom > DocumentEditor::kZoomLevels.front();
    state.zoomOutRoom = zoom < DocumentEditor::kZoomLevels.back() && document->Duration() > m_view->GetVisibleLength();
    return state;
}

void SplitAppFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    // Computes the same state as OnUpdateRange; this handler serves ids outside the command range.
    event.Enable(IsCommandEnabled(event.GetId(), GetCommandState()));
}

void SplitAppFrame::OnUpdateRange(wxUpdateUIEvent& event) {
    event.Enable(IsCommandEnabled(event.GetId(), GetCommandState()));
}

void SplitAppFrame::RunCommand(int id) {
    // Keys bypass the disabled look of menus and buttons, so the same enable rule is checked here.
    if (!IsCommandEnabled(id, GetCommandState()))
        return;
    // A synthetic menu event reaches the handler bound for this id at the wxEVT_MENU binding.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

// Returns -1 to let wxApp::FilterEvent go on as usual, or true (1) to mark the key as processed,
// using wxApp's event-filter return values.
int SplitAppFrame::FilterKey(wxEvent& event) {
    const bool down = event.GetEventType() == wxEVT_KEY_DOWN;
    // Only key down and key up are handled, and nothing while the frame is disabled.
    if ((!down && event.GetEventType() != wxEVT_KEY_UP) || !IsEnabled())
        return -1;
    // Keys of other top-level windows (a modeless dialog) are theirs.
    auto* origin = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (origin && wxGetTopLevelParent(origin) != this)
        return -1;
    const auto& key = static_cast<wxKeyEvent&>(event);
    if (m_titleBar->HandleKey(key))
        return true;
    // Everything past the title bar acts on key down only.
    if (!down)
        return -1;
    // Escape brings the keyboard back to the waveform from anywhere in the window.
    if (key.GetKeyCode() == WXK_ESCAPE && !key.HasAnyModifiers() && m_view->IsEnabled() && !m_view->HasFocus()) {
        m_view->SetFocus();
        return true;
    }
    KeyPress press{key.GetKeyCode(), key.ControlDown(), key.AltDown(), key.ShiftDown()};
    // A negative action means that no key row matched.
    const int action = MatchKeyRow(press, FocusInText());
    if (action < 0)
        return -1;
    // Actions numbered from KEY_SELECT_ALL upwards are handled by the frame itself; smaller values
    // are command ids. This depends on every KEY_ action sorting above every command id.
    if (action >= KEY_SELECT_ALL)
        RunKeyAction(action, press.shift);
    else
        RunCommand(action);
    return true;
}

void SplitAppFrame::RunKeyAction(int action, bool shift) {
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    switch (action) {
    case KEY_SELECT_ALL:
        m_view->SetSelection(0, static_cast<double>(document->Duration()));
        // The editor saves the view state so that the new selection is kept.
        m_currentEditor->SaveViewState();
        break;
    case KEY_COLLAPSE_SELECTION:
        // A zero-length selection at the cursor.
        m_view->SetSelection(m_view->GetCursorPosition(), 0);
        break;
    case KEY_CURSOR_RIGHT:
    case KEY_CURSOR_LEFT: {
        // The cursor moves by one pixel's worth of milliseconds: at 25 ms per pixel, a cursor at
        // 1000 moves to 1025 or 975.
        const auto step = static_cast<int64_t>(m_view->GetMsPerPixel());
        const auto cursor = static_cast<int64_t>(m_view->GetCursorPosition());
        const int64_t position = action == KEY_CURSOR_RIGHT ? cursor + step : cursor - step;
        // A move before 0 or to the total length or beyond is ignored, and nothing is redrawn.
        if (position < 0 || position >= m_view->GetTotalLength())
            return;
        m_view->SetCursorPosition(static_cast<double>(position));
        if (shift)
            m_view->ExtendSelectionTo(m_view->GetCursorColumn());
        else
            m_view->SetSelection(static_cast<double>(position), 0);
        m_currentEditor->EnsureCursorVisible(false);
        break;
    }
    }
    m_view->Refresh();
}

void SplitAppFrame::OnShowMainFrame(wxCommandEvent& event) {
    // The desktop lets the window come forward with the token of the start that asked for it.
    UseActivationToken(this, event.GetString());
    BringForward();
}

void SplitAppFrame::BringForward() {
    // The window may have been hidden or minimized. It is shown, restored and then raised, in that
    // order.
    Show(true);
    if (IsIconized())
        Iconize(false);
    Raise();
}
