/*
 * Turns one X key event into the platform's form using two symbols, the unshifted one for the
 * virtual key and the typed one for the character.
 */
#include "display/x11/x11_key_event.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "display/x11/x11_keys.h"

namespace w16::x11 {

bool KeyInput(Display* display, XKeyEvent& key, bool down, bool detectableRepeat,
              InputEvent* event) {
  // The peek leaves the matching press queued, to be handled next; a release with nothing behind
  // it counts as real.
  if (!down && !detectableRepeat && XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent next;
    XPeekEvent(display, &next);
    if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) {
      return false;
    }
  }
  char text[8];
  KeySym typed = NoSymbol;
  int length = XLookupString(&key, text, sizeof text, &typed, nullptr);
  KeySym base = XLookupKeysym(&key, 0);
  // The key's own symbol, except on the keypad, where NumLock decides.
  bool keypad = base >= XK_KP_Space && base <= XK_KP_Equal;
  KeySym forVk = (base == NoSymbol || keypad) && typed != NoSymbol ? typed : base;
  InputEvent e{.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  e.vk = VirtualKeyOf(forVk);
  uint8_t ch = Cp1252Of(typed, text, length);
  // One that only types is still released.
  if (e.vk == 0 && ch == 0) return false;
  // A release carries no character, so ch is dropped only after the test above has used it.
  e.ch = down ? ch : 0;
  *event = e;
  return true;
}

}  // namespace w16::x11
