/*
 * Loads a saver's XML settings entry with tinyxml2 and flattens it into an Entry: the arguments
 * that always apply, and one option for each number or boolean element, in document order.
 * ReadEntry checks the file and its top element first and clears the caller's Entry only then, so
 * a failed read leaves it untouched. Collect then walks the tree and appends to it.
 */
#include "support/screensaver_entry.h"

#include <tinyxml2.h>

#include <cstring>

namespace w16::testing {

namespace {

void Collect(const tinyxml2::XMLElement* parent, Entry* entry) {
  for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e;
       e = e->NextSiblingElement()) {
    const char* tag = e->Name();
    if (std::strcmp(tag, "command") == 0) {
      if (const char* arg = e->Attribute("arg")) entry->command += arg;
    } else if (std::strcmp(tag, "number") == 0) {
      EntryOption o;
      o.id = e->Attribute("id") ? e->Attribute("id") : "";
      o.number = true;
      o.arg = e->Attribute("arg") ? e->Attribute("arg") : "";
      // A missing or non-numeric attribute gives -1 instead of the struct's 0, so a bound left out
      // of the XML does not pass for a real 0.
      o.low = e->IntAttribute("low", -1);
      o.high = e->IntAttribute("high", -1);
      o.defaultValue = e->IntAttribute("default", -1);
      entry->options.push_back(o);
    } else if (std::strcmp(tag, "boolean") == 0) {
      EntryOption o;
      o.id = e->Attribute("id") ? e->Attribute("id") : "";
      o.unsetArg = e->Attribute("arg-unset") != nullptr;
      const char* arg = o.unsetArg ? e->Attribute("arg-unset") : e->Attribute("arg-set");
      o.arg = arg ? arg : "";
      entry->options.push_back(o);
    } else {
      Collect(e, entry);  // groups such as <hgroup> and <vgroup>
    }
  }
}

}  // namespace

bool ReadEntry(const std::string& path, Entry* entry, std::string* error) {
  tinyxml2::XMLDocument document;
  if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
    *error = path + ": " + (document.ErrorStr() ? document.ErrorStr() : "cannot be read");
    return false;
  }
  const tinyxml2::XMLElement* top = document.FirstChildElement("screensaver");
  if (!top) {
    *error = path + ": no <screensaver> element";
    return false;
  }
  *entry = {};
  entry->name = top->Attribute("name") ? top->Attribute("name") : "";
  Collect(top, entry);
  return true;
}

}  // namespace w16::testing
