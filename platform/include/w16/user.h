// USER: window classes and windows, the message queue, timers, painting,
// input, hooks, dialogs, controls, message boxes, menus and help.
#pragma once

#include "w16/types.h"

// Window messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCHITTEST = 0x0084;
// The NC mouse messages are their client twins less 0x0160: WM_NCLBUTTONDOWN 0x00A1 pairs with
// WM_LBUTTONDOWN 0x0201. Their wParam carries the hit-test code, and their lParam holds screen,
// not client, coordinates.
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// The SYS key messages are the plain ones plus 4, as 0x0102 gives 0x0106 for WM_SYSCHAR. They
// arrive while Alt is held; passing them on to DefWindowProc keeps the menu keys working.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_USER = 0x0400;

// Control messages
constexpr UINT DM_GETDEFID = WM_USER + 0;
// Control messages overlap: DM_SETDEFID, BM_SETCHECK and EM_SETSEL are all 0x0401. The class of
// the receiving window decides the meaning, so a message sent to the wrong kind of control is
// taken for another one.
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;

// Notifications (high word of lParam in WM_COMMAND)
constexpr WORD BN_CLICKED = 0;
// For a lParam of 0x03000042, HIWORD gives 0x0300, EN_CHANGE, and LOWORD the control's handle,
// 0x0042. The control's id comes in wParam.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

// WM_GETDLGCODE results
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Hit-test codes
constexpr int16_t HTTRANSPARENT = -1;  // the window below takes the mouse
constexpr int16_t HTNOWHERE = 0;
constexpr int16_t HTCLIENT = 1;
constexpr int16_t HTCAPTION = 2;
constexpr int16_t HTSYSMENU = 3;
constexpr int16_t HTBORDER = 18;

// Window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit: GetWindowLong returns a signed LONG, so the style of a popup window reads as a
// negative number. Test it with & rather than by comparing sizes.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
// Two bits, WS_BORDER | WS_DLGFRAME: 0x00800000 + 0x00400000. A window with just a border passes
// style & WS_CAPTION, so compare the masked value with WS_CAPTION itself.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
// The lowest window style bit. The 16 bits below are left to the class, which is why the DS_, BS_,
// ES_ and SS_ values may reuse the same bits.
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Dialog styles
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;

// Control styles
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
// The button kinds are numbers, not flags: 3 holds the bits of both BS_DEFPUSHBUTTON and
// BS_CHECKBOX, so compare the kind as a whole.
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
// A real flag, added to one of the kinds above: SS_CENTER | SS_NOPREFIX is 0x81. It makes the
// control show & as text instead of underlining the next letter.
constexpr DWORD SS_NOPREFIX = 0x80;

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;

// GetWindowLong / GetWindowWord
constexpr int16_t GWL_WNDPROC = -4;
// Negative indexes name the fields that windows have in common; indexes from 0 up address the
// cbWndExtra bytes the class asked for.
constexpr int16_t GWW_HINSTANCE = -6;
constexpr int16_t GWW_HWNDPARENT = -8;
constexpr int16_t GWW_ID = -12;
constexpr int16_t GWL_STYLE = -16;
constexpr int16_t GWL_EXSTYLE = -20;

// System metrics
constexpr int16_t SM_CXSCREEN = 0;
constexpr int16_t SM_CYSCREEN = 1;
constexpr int16_t SM_CYCAPTION = 4;
constexpr int16_t SM_CXBORDER = 5;
constexpr int16_t SM_CYBORDER = 6;
constexpr int16_t SM_CXDLGFRAME = 7;
constexpr int16_t SM_CYDLGFRAME = 8;
constexpr int16_t SM_CXICON = 11;
constexpr int16_t SM_CYICON = 12;
constexpr int16_t SM_PENWINDOWS = 41;

// System commands
constexpr WPARAM SC_SIZE = 0xF000;
// WM_SYSCOMMAND may use the low four bits of wParam for itself, so mask with 0xFFF0 before
// comparing: 0xF012 & 0xFFF0 is SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;

// Menu item flags
constexpr UINT MF_BYCOMMAND = 0x0000;
// Zero, like MF_BYCOMMAND, so neither can be tested with &: an item is enabled when MF_GRAYED and
// MF_DISABLED are both clear, and is named by id unless MF_BYPOSITION is set.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// ShowWindow
constexpr int16_t SW_HIDE = 0;
constexpr int16_t SW_SHOWNORMAL = 1;
constexpr int16_t SW_SHOWNOACTIVATE = 4;
constexpr int16_t SW_SHOW = 5;
constexpr int16_t SW_SHOWNA = 8;

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_NOACTIVATE = 3;

// WM_ACTIVATE states
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Dialog and message box results
constexpr int16_t IDOK = 1;
constexpr int16_t IDCANCEL = 2;

// Message boxes
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONHAND = 0x0010;
// The icon is a number in bits 4 to 7: 0x30 includes the bit of MB_ICONHAND, so compare type &
// 0x00F0 as a whole.
constexpr UINT MB_ICONEXCLAMATION = 0x0030;

// Hooks
constexpr int16_t WH_MSGFILTER = -1;
constexpr int16_t MSGF_DIALOGBOX = 0;
constexpr int16_t MSGF_MESSAGEBOX = 1;
constexpr int16_t MSGF_MENU = 2;

// Stock icons and cursors
inline LPCSTR const IDI_HAND = MAKEINTRESOURCE(32513);
// The pointer's value is the number 32515, whose bits above the low 16 are zero, so IS_INTRESOURCE
// accepts it. It points at no text and must not be read through. The cast rules out constexpr,
// hence inline const.
inline LPCSTR const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);

// Help
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;

// Virtual keys
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
// From here to VK_DELETE the key codes differ from characters: in WM_CHAR 0x25 is '%', not
// VK_LEFT, and 0x2E is '.', not VK_DELETE. Handle these keys in WM_KEYDOWN. Tab, Return, Escape
// and Space have the same value in both.
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;

// Window classes and windows
BOOL RegisterClass(const WNDCLASS* wc);  // 0 on failure, nonzero (the class atom) on success
// Sends WM_NCCREATE and WM_CREATE before it returns, so the window procedure runs before the
// caller has the handle. For a child window, menu carries the control's id. Returns 0 on failure.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* createParam);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* createParam);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// A caller that disables a window for a while should keep the result: nonzero means that it was
// disabled already and should stay so afterwards.
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
BOOL ShowWindow(HWND hwnd, int16_t cmdShow);
BOOL MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint);
void GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
void GetClientRect(HWND hwnd, RECT* rect);  // client coordinates, origin 0,0
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
HWND GetParent(HWND hwnd);
HWND WindowFromPoint(POINT point);
LONG GetWindowLong(HWND hwnd, int16_t index);
LONG SetWindowLong(HWND hwnd, int16_t index, LONG value);
WORD GetWindowWord(HWND hwnd, int16_t index);
void SetWindowText(HWND hwnd, LPCSTR text);
int16_t GetWindowText(HWND hwnd, LPSTR buffer, int16_t bufferSize);
int16_t GetWindowTextLength(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Messages and the message loop
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags);
// Goes before DispatchMessage in the loop: it turns a key-down message into a WM_CHAR in the queue
// and leaves msg as it is.
BOOL TranslateMessage(const MSG* msg);
LONG DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, unlike SendMessage, so lParam must not point at a local
// variable of the caller.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t exitCode);
UINT RegisterWindowMessage(LPCSTR name);  // 0xC000 to 0xFFFF; 0 on failure
DWORD GetMessageTime();
// Milliseconds, wrapping past 2^32 after about 49.7 days. Unsigned subtraction survives the wrap:
// 0x00000010 - 0xFFFFFFF0 is 0x20, or 32 ms.
DWORD GetTickCount();

// Timers
UINT SetTimer(HWND hwnd, UINT id, UINT periodMs, TIMERPROC proc);  // 0 on failure
BOOL KillTimer(HWND hwnd, UINT id);

// Painting
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect null: the whole client
void ValidateRect(HWND hwnd, const RECT* rect);
void UpdateWindow(HWND hwnd);
// Call it for WM_PAINT and match it with EndPaint. It validates the update region; a handler that
// neither calls it nor validates the region otherwise is sent WM_PAINT again and again.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Activation, focus, input
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);  // returns the window that had the focus
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
int16_t GetKeyState(int16_t virtualKey);  // negative while the key is down
HCURSOR SetCursor(HCURSOR cursor);        // 0 hides the cursor
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
void GetCursorPos(POINT* point);
void SetCursorPos(int16_t x, int16_t y);  // clamped to the screen
// Changes a counter rather than a switch: the cursor shows while the count is 0 or more, so calls
// with FALSE and TRUE must balance.
int16_t ShowCursor(BOOL show);
int16_t GetSystemMetrics(int16_t index);
void MessageBeep(UINT type);

// Hooks
HOOKPROC SetWindowsHook(int16_t type, HOOKPROC proc);  // returns the previous hook
BOOL UnhookWindowsHook(int16_t type, HOOKPROC proc);
LRESULT DefHookProc(int16_t code, WPARAM wParam, LPMSG msg, HOOKPROC* nextHook);
BOOL CallMsgFilter(LPMSG msg, int16_t code);  // nonzero when a hook consumed the message

// Dialogs
int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
// Returns after the dialog procedure calls EndDialog, with the result given there. initParam
// arrives as the lParam of WM_INITDIALOG.
int16_t DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);
void EndDialog(HWND dialog, int16_t result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Nonzero means the message has been dealt with, and the loop must not translate or dispatch it
// again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetDlgItem(HWND dialog, int16_t id);
int16_t GetDlgCtrlID(HWND hwnd);
void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text);
int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t bufferSize);
void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned);
// 0 is both a valid value and the answer for text that is no number; *translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL isSigned);
LONG SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int16_t id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int16_t id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
void MapDialogRect(HWND dialog, RECT* rect);

// Message boxes, menus, icons, help
int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // returns the previous state
HICON LoadIcon(HINSTANCE instance, LPCSTR name);         // instance 0: the stock icons
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);
