/*
 * Wraps a help topic into lines, sizes a popup window around them and paints the part scrolled
 * into view. One static Viewer holds the topic, its lines, the scroll position and the window
 * handle, and the window procedure works on that same record. ShowHelpViewer has to store the
 * topic before Create runs, because Create lays it out first and derives the window's height from
 * the number of lines. Keys either move the first visible line or post WM_CLOSE, and WM_DESTROY
 * clears the handle so that the next request starts from a closed viewer.
 */
#include "user/help_viewer.h"

#include <algorithm>

#include "gdi/font.h"
#include "gdi/text.h"
#include "user/controls/draw.h"
#include "user/window.h"

namespace w16::user {

namespace {

constexpr const char* kViewerClass = "W16HelpViewer";
constexpr WORD kCloseId = IDCANCEL;
constexpr COLORREF kTitleColour = RGB(0, 0, 128);

struct Viewer {
  HWND hwnd = 0;
  HelpTopic topic;
  std::vector<gdi::TextLine> lines;  // the title first, then a blank line, then the body
  // Index into lines of the top row; Scroll keeps it between 0 and the line count less
  // visibleLines.
  int firstLine = 0;
  // Rows of text the window has room for. Create makes it at least 3, so it can exceed
  // lines.size() for a short topic, and Paint has to check each index.
  int visibleLines = 1;
  RECT textArea{};  // client coordinates
};

Viewer& TheViewer() {
  static Viewer viewer;
  return viewer;
}

HFONT ViewerFont() { return gdi::DialogFont(nullptr, 8); }
gdi::Font& Face() { return gdi::FontOfObject(ViewerFont()); }

// A stored handle may be dead or belong to another window by now, so the class name is compared as
// well.
bool IsViewer(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && w->cls && w->cls->name == kViewerClass;
}

void Layout(Viewer& v, int textWidth) {
  std::string all = v.topic.title.empty() ? v.topic.body : v.topic.title + "\n\n" + v.topic.body;
  v.lines = gdi::LayoutText(Face(), all.data(), static_cast<int>(all.size()), textWidth,
                            DT_WORDBREAK | DT_NOPREFIX);
}

void Scroll(Viewer& v, int by) {
  // With 20 lines and 8 visible the last first line is 12: a page down from 8 asks for 16 and gets
  // 12, and another one changes nothing and repaints nothing. A topic shorter than the window
  // gives 0.
  int last = std::max(0, static_cast<int>(v.lines.size()) - v.visibleLines);
  int first = std::clamp(v.firstLine + by, 0, last);
  if (first == v.firstLine) return;
  v.firstLine = first;
  InvalidateRect(v.hwnd, &v.textArea, FALSE);
}

void Paint(Viewer& v, HDC hdc) {
  RECT client;
  GetClientRect(v.hwnd, &client);
  // The whole client area is filled here because WM_ERASEBKGND is answered without drawing; Scroll
  // relies on this too when it invalidates without erasing.
  FillColour(hdc, client, ui::kFace);
  FillColour(hdc, v.textArea, ui::kWindow);
  HLine(hdc, 0, client.right, v.textArea.bottom, ui::kFrame);
  SelectObject(hdc, ViewerFont());
  SetBkMode(hdc, TRANSPARENT);
  int lineHeight = Face().height();
  int margin = Face().AverageWidth();
  for (int i = 0; i < v.visibleLines; ++i) {
    size_t index = static_cast<size_t>(v.firstLine + i);
    if (index >= v.lines.size()) break;
    const gdi::TextLine& line = v.lines[index];
    bool title = index == 0 && !v.topic.title.empty();
    SetTextColor(hdc, title ? kTitleColour : ui::kText);
    // A word too long to break stays one line, longer than a 16-bit count
    // can give: only what can show is drawn, at most a character a pixel.
    size_t shown = std::min(line.text.size(), static_cast<size_t>(v.textArea.right));
    // The 4 pixels above the first row are half of the 8 that Create adds to the text height; the
    // two belong together.
    TextOut(hdc, static_cast<int16_t>(v.textArea.left + margin),
            static_cast<int16_t>(v.textArea.top + 4 + i * lineHeight), line.text.c_str(),
            static_cast<int16_t>(shown));
  }
}

LRESULT ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Viewer& v = TheViewer();
  switch (message) {
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_ESCAPE:
        case VK_RETURN:
          PostMessage(hwnd, WM_CLOSE, 0, 0);
          break;
        case VK_UP:
          Scroll(v, -1);
          break;
        case VK_DOWN:
          Scroll(v, 1);
          break;
        case VK_PRIOR:
          Scroll(v, -v.visibleLines);
          break;
        case VK_NEXT:
          Scroll(v, v.visibleLines);
          break;
        case VK_HOME:
          // The line count is at least as far as any scroll can go, so Home and End leave the
          // exact stop to the clamp in Scroll.
          Scroll(v, -static_cast<int>(v.lines.size()));
          break;
        case VK_END:
          Scroll(v, static_cast<int>(v.lines.size()));
          break;
        default:
          break;
      }
      return 0;
    case WM_COMMAND:
      if (wParam == kCloseId) PostMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      // Only the current window clears the handle, so the end of another window of this class
      // cannot make an open viewer look closed.
      if (v.hwnd == hwnd) v.hwnd = 0;
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even for a window not yet stored in v.hwnd, while drawing
      // waits until the record describes this window.
      if (v.hwnd == hwnd) Paint(v, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool Create(Viewer& v, HWND caller) {
  if (!FindClass(kViewerClass)) RegisterSystemClass(kViewerClass, ViewerProc, CS_SAVEBITS, 0);
  Screen& screen = TheScreen();
  gdi::Font& face = Face();
  int margin = face.AverageWidth(), lineHeight = face.height();
  int clientW = std::min(screen.width() - 40, 64 * margin);
  // The lines must be wrapped to the final width before anything below can count them.
  Layout(v, clientW - 2 * margin);
  int buttonW = 10 * margin, buttonH = lineHeight + 10, strip = buttonH + 12;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  NonClientMetrics m = MetricsFor(style, 0);
  int chrome = 2 * m.border + m.caption;
  // On a 480-pixel-high screen with 16-pixel lines, a strip of 38 and chrome of 22, (480 - 40 - 22
  // - 38 - 8) / 16 gives 23 rows. A 50-line topic then shows 23 and scrolls, and a one-line topic
  // still gets 3.
  int maxLines = std::max(3, (screen.height() - 40 - chrome - strip - 8) / lineHeight);
  v.visibleLines = std::clamp(static_cast<int>(v.lines.size()), 3, maxLines);
  v.firstLine = 0;
  int textH = v.visibleLines * lineHeight + 8;
  v.textArea = RECT{0, 0, static_cast<int16_t>(clientW), static_cast<int16_t>(textH)};
  int width = clientW + 2 * m.border, height = textH + 1 + strip + chrome;
  Window* top = FindWindow(TopLevelOf(caller));
  DWORD exStyle = top && (top->exStyle & WS_EX_TOPMOST) ? WS_EX_TOPMOST : 0;
  // An open viewer is replaced, not reused, since size, position and topmost style all depend on
  // the new topic and caller.
  if (v.hwnd) DestroyWindow(v.hwnd);
  v.hwnd = CreateWindowEx(
      exStyle, kViewerClass, "Help", style, static_cast<int16_t>((screen.width() - width) / 2),
      static_cast<int16_t>(std::max(0, (screen.height() - height) / 2)),
      static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 0, 0, nullptr);
  if (!v.hwnd) return false;
  // On a desktop it stands beside the dialog that asked for it, as that
  // dialog's window.
  if (Window* viewer = FindWindow(v.hwnd)) viewer->openedFor = TopLevelOf(caller);
  // The extra 1 steps over the separator row that Paint draws at textArea.bottom. The button
  // carries IDCANCEL, which the WM_COMMAND case turns into a close.
  CreateWindowEx(0, "BUTTON", "Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                 static_cast<int16_t>((clientW - buttonW) / 2),
                 static_cast<int16_t>(textH + 1 + (strip - buttonH) / 2),
                 static_cast<int16_t>(buttonW), static_cast<int16_t>(buttonH), v.hwnd, kCloseId, 0,
                 nullptr);
  ShowWindow(v.hwnd, SW_SHOW);
  // The focus goes to the viewer itself and not to the button, so that the scroll keys arrive in
  // ViewerProc.
  SetFocus(v.hwnd);
  return true;
}

}  // namespace

bool ShowHelpViewer(const HelpTopic& topic, HWND caller) {
  Viewer& v = TheViewer();
  if (v.hwnd && !IsViewer(v.hwnd)) v.hwnd = 0;  // a window of an earlier session
  // The topic is copied because the caller's may be a local, as in WinHelp, while the viewer
  // paints from it later.
  v.topic = topic;
  return Create(v, caller);
}

void CloseHelpViewer() {
  Viewer& v = TheViewer();
  if (v.hwnd && IsViewer(v.hwnd)) DestroyWindow(v.hwnd);
  v.hwnd = 0;
}

HWND HelpViewerWindow() {
  Viewer& v = TheViewer();
  return v.hwnd && IsViewer(v.hwnd) ? v.hwnd : 0;
}

}  // namespace w16::user
