/*
 * Builds JSON text by hand for the page: an array describing the controls, and an object for the
 * active window. Both public functions append to one string and pass captions and control text
 * through the same escaping, so the output stays plain ASCII.
 */
#include "display/web/web_controls.h"

#include <cstdio>

namespace w16::web {

namespace {

const char* KindName(ControlState::Kind kind) {
  switch (kind) {
    case ControlState::Kind::kEdit:
      return "edit";
    case ControlState::Kind::kPushButton:
      return "button";
    case ControlState::Kind::kCheckBox:
      return "checkbox";
    case ControlState::Kind::kGroupBox:
      return "group";
    case ControlState::Kind::kLabel:
      return "label";
    case ControlState::Kind::kOther:
      break;
  }
  return "other";
}

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (char ch : text) {
    // Where char is signed, 0xE9 would be negative and print as ffffffe9; the unsigned value keeps
    // the escape at four digits.
    auto byte = static_cast<unsigned char>(ch);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20 || byte > 0x7E) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Writes its own leading comma, so it must follow an earlier member of the object. The name goes
// out unescaped.
void AppendNumber(std::string& out, const char* name, long long value) {
  out += ",\"";
  out += name;
  out += "\":";
  out += std::to_string(value);
}

}  // namespace

std::string ControlsJson(const std::vector<ControlState>& controls) {
  std::string out = "[";
  for (const ControlState& c : controls) {
    // Longer than the opening bracket means an object is already there; an empty list gives [].
    if (out.size() > 1) out += ',';
    out += "{\"kind\":\"";
    out += KindName(c.kind);
    out += "\",\"text\":";
    AppendString(out, c.text);
    AppendNumber(out, "id", static_cast<long long>(c.id));
    AppendNumber(out, "left", c.left);
    AppendNumber(out, "top", c.top);
    AppendNumber(out, "right", c.right);
    AppendNumber(out, "bottom", c.bottom);
    AppendNumber(out, "enabled", c.enabled ? 1 : 0);
    AppendNumber(out, "focused", c.focused ? 1 : 0);
    AppendNumber(out, "password", c.password ? 1 : 0);
    AppendNumber(out, "checked", c.checked);
    AppendNumber(out, "selectionStart", c.selectionStart);
    AppendNumber(out, "selectionEnd", c.selectionEnd);
    out += '}';
  }
  return out + "]";
}

std::string ActiveWindowJson(const std::vector<TopLevelWindow>& windows, uintptr_t active) {
  for (const TopLevelWindow& w : windows) {
    if (w.id != active) continue;
    std::string out = "{\"caption\":";
    AppendString(out, w.caption);
    out += ",\"framed\":";
    out += w.framed ? "1" : "0";
    return out + "}";
  }
  // The JSON literal, not an empty string, so the result still parses when no id matches.
  return "null";
}

}  // namespace w16::web
