/*
 * Builds the two texts a saver program prints about itself, for -help and for -version, from fixed
 * blocks and from what the program supplies: its module description and its own option help. Both
 * take the saver's name from one helper, so they agree. Nothing is parsed here, so a new switch or
 * W16_* setting shows up only once its line is added by hand.
 */
#include "startup/usage.h"

#include <cstring>

#include "w16/module.h"

#ifndef W16_VERSION
// Used when the build does not define the version; a build that does must pass a quoted string,
// since VersionText appends it as text.
#define W16_VERSION "unknown"
#endif

namespace w16 {

namespace {

const char kSwitches[] =
    "  /s                run the saver full screen (-s, s)\n"
    "  /c                the configure dialog, owned by the active window (-c, c)\n"
    "                    anything else: the configure dialog without owner\n";

const char kHostOptions[] =
    "hosted (a screen saver host's window; no input, no prompt):\n"
    "  -root             draw into XSCREENSAVER_WINDOW, else the root window\n"
    "  -window-id ID     draw into the window ID (hex with 0x, or decimal)\n"
    "  -delay N          the saver's tick, in microseconds\n"
    "  -fps              a frames-per-second readout in a corner\n"
    "  -install, -visual V, -mono   accepted and ignored\n"
    "  -help, -version   this text; the program's version\n"
    "  each also with two dashes\n";

const char kSettings[] =
    "platform settings (environment):\n"
    "  W16_DISPLAY       headless or x11 (default: x11 when DISPLAY is set)\n"
    "  W16_SCREEN        WxH or WxHxD, D 8 or 24: a window of that size\n"
    "  W16_SCALE         display pixels per emulated pixel, 1 to 16\n"
    "  W16_COLORMAP      auto or off: a writable colormap for 8-bit full screen\n"
    "  W16_PICTURE       PNG, JPEG or BMP on the desktop at start, or 'screen'\n"
    "  W16_EPOCH         what time() returns at start, in seconds\n"
    "  W16_RUN           stop after this long (30s, 1500ms); exit status 124\n"
    "  W16_SNAPSHOT      PNG of the screen when the run ends\n"
    "  W16_RECORD        animated GIF of the run\n"
    "  W16_INPUT         input script of timed events\n"
    "  W16_PROFILE_DIR   folder of control.ini (default $XDG_CONFIG_HOME/w16)\n"
    "a bad value or option ends the program with exit status 2\n";

// The saver's name from the module's description ("SCRNSAVE :Dripfall").
std::string SaverName() {
  // A module without a description counts as an empty one, because strchr must not be given null.
  const char* description = w16ProgramModule.description ? w16ProgramModule.description : "";
  const char* colon = std::strchr(description, ':');
  // Only the first colon counts, and the rest is kept as it is, spaces included. Without a colon
  // the whole description is the name.
  return colon ? colon + 1 : description;
}

}  // namespace

std::string UsageText(const std::string& program) {
  std::string text = "usage: " + program +
                     " [/s | /c] [SETTING OPTIONS] [-root | -window-id ID] [-delay N] [-fps]\n" +
                     SaverName() + ", a w16 screen saver.\n" + kSwitches;
  // Null and "" both mean that the program has no options of its own, and then the heading is left
  // out too.
  const char* options = W16ProgramOptionsHelp();
  if (options && *options) {
    text += "setting options (for this run; control.ini is not written):\n";
    text += options;
  }
  text += kHostOptions;
  text += kSettings;
  return text;
}

std::string VersionText(const std::string& program) {
  return program + " (" + SaverName() + ") " + W16_VERSION + "\n";
}

}  // namespace w16
