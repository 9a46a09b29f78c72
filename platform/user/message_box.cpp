// Message boxes: a small dialog built on the fly with the text, an optional
// icon and an OK button, run in the shared modal loop with its own hook code.
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialog.h"
#include "user/messages.h"

using namespace w16;
using namespace w16::user;

namespace {

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (RunStopped()) return 0;
  std::string body = text ? text : "";
  // Size the box from the text: lines of the 8-point font are 8 dialog
  // units high and a character is about 4 wide.
  int lines = 1, longest = 0, current = 0;
  for (char c : body) {
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else {
      ++current;
    }
  }
  longest = std::max(longest, current);
  bool icon = (type & 0xF0) != 0;
  int textX = icon ? 36 : 10;
  int textW = std::clamp(longest * 4 + 4, 60, 300);
  int textH = lines * 8;
  int boxW = textX + textW + 10;
  int boxH = std::max(textH, icon ? 24 : 0) + 40;
  std::vector<W16DLGITEM> items;
  if (icon) items.push_back({0xFFFF, "STATIC", "", 8, 8, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON});
  items.push_back({0xFFFF, "STATIC", body.c_str(), static_cast<int16_t>(textX), 8,
                   static_cast<int16_t>(textW), static_cast<int16_t>(textH), WS_CHILD | WS_VISIBLE | SS_LEFT});
  items.push_back({static_cast<WORD>(IDOK), "BUTTON", "OK", static_cast<int16_t>((boxW - 40) / 2),
                   static_cast<int16_t>(boxH - 22), 40, 14,
                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON});
  Screen& screen = TheScreen();
  int baseX, baseY;
  DialogBaseUnits("MS Sans Serif", 8, &baseX, &baseY);
  int pixelW = boxW * baseX / 4, pixelH = boxH * baseY / 8;
  W16DLGTEMPLATE t{0, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                   static_cast<int16_t>(std::max(0, (screen.width() - pixelW) / 2) * 4 / baseX),
                   static_cast<int16_t>(std::max(0, (screen.height() - pixelH) / 2) * 8 / baseY),
                   static_cast<int16_t>(boxW), static_cast<int16_t>(boxH),
                   caption ? caption : "Error", "MS Sans Serif", 8, items};
  HWND ownerTop = owner ? TopLevelOf(owner) : 0;
  // The box is placed on the screen, not relative to its owner.
  HWND box = CreateDialogFromTemplate(0, t, 0, MessageBoxProc, 0);
  if (!box) return 0;
  if (Window* w = FindWindow(box)) w->owner = ownerTop;
  if (icon) {
    HICON h = LoadIcon(0, (type & 0xF0) == MB_ICONHAND ? IDI_HAND : IDI_EXCLAMATION);
    if (Window* w = FindWindow(box); w && !w->children.empty())
      SendMessage(w->children.front(), STM_SETICON, h, 0);
  }
  return RunModalLoop(box, ownerTop, MSGF_MESSAGEBOX);
}
