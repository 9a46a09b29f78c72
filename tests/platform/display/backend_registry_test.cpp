/*
 * Checks how a display backend is chosen by name or from the environment, and that the headless
 * one opens without a desktop. Environments are passed in as lookup functions, so the results
 * don't depend on the variables of the machine running the tests. Entries are compared by address:
 * a lookup by name, the default choice and the settings reader must all lead to the same
 * registered entry. Expectations follow the build flags, with null standing for a backend that was
 * not built in.
 */
#include "display/backend_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "startup/settings.h"

namespace w16 {
namespace {

// An environment of these variables only.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  // The lambda owns the map, so the returned pointers stay valid only while the lookup lives. A
  // missing name gives null, which keeps it distinct from a variable set to an empty string.
  return [variables = std::move(variables)](const char* name) -> const char* {
    auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

TEST(BackendRegistry, EveryBackendIsFoundByItsOwnNameHeadlessLast) {
  // Calling back() on an empty list is undefined, hence the assertion first.
  ASSERT_FALSE(RegisteredBackends().empty());
  EXPECT_STREQ(RegisteredBackends().back()->name, "headless");
  for (const BackendEntry* entry : RegisteredBackends()) {
    // Comparing addresses also catches duplicate names: the lookup returns one entry for a name,
    // so the other would fail here.
    EXPECT_EQ(FindBackend(entry->name), entry) << entry->name;
    EXPECT_NE(entry->prepare, nullptr) << entry->name;
    EXPECT_NE(entry->available, nullptr) << entry->name;
    EXPECT_NE(RegisteredBackendNames().find(entry->name), std::string::npos) << entry->name;
  }
#if W16_HAVE_X11
  ASSERT_NE(FindBackend("x11"), nullptr);
  EXPECT_NE(FindBackend("x11")->monitors, nullptr);
#else
  EXPECT_EQ(FindBackend("x11"), nullptr);
#endif
  // Names must match exactly: a different case, a trailing space or a mere prefix finds nothing.
  for (const char* unknown : {"", "sdl", "Headless", "headless ", "x1"})
    EXPECT_EQ(FindBackend(unknown), nullptr) << unknown;
}

// The default is the first available backend: the desktop's display when
// the environment names one, else headless, which nobody sees.
TEST(BackendRegistry, TheDefaultIsTheFirstAvailableAndOnlyADisplayCanHost) {
  const BackendEntry* headless = FindBackend("headless");
  ASSERT_NE(headless, nullptr);
  EXPECT_FALSE(headless->capabilities.shown);
  EXPECT_FALSE(headless->capabilities.grabsDesktop);
  EXPECT_FALSE(headless->capabilities.hostsInWindow);
  const BackendEntry* x11 = FindBackend("x11");
  const BackendEntry* wayland = FindBackend("wayland");
#if W16_HAVE_WAYLAND
  ASSERT_NE(wayland, nullptr);
  EXPECT_TRUE(wayland->capabilities.shown);
  EXPECT_TRUE(wayland->capabilities.grabsDesktop);
  EXPECT_FALSE(wayland->capabilities.hostsInWindow);
  EXPECT_NE(wayland->monitors, nullptr);
#else
  EXPECT_EQ(wayland, nullptr);
#endif
  // Without X11 a set DISPLAY has nothing to select, so the same table expects headless there.
  const BackendEntry* desktop = x11 ? x11 : headless;
  // An empty variable counts as unset. With both displays named, the expected choice is wayland if
  // built, else x11 if built, else headless.
  const struct {
    std::map<std::string, std::string> environment;
    const BackendEntry* chosen;
  } cases[] = {
      {{}, headless},
      {{{"DISPLAY", ""}}, headless},
      {{{"DISPLAY", ":0"}}, desktop},
      {{{"HOME", "/root"}}, headless},
      // Xwayland sets DISPLAY beside WAYLAND_DISPLAY: the native display wins.
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":0"}}, wayland ? wayland : desktop},
      {{{"WAYLAND_DISPLAY", "wayland-1"}}, wayland ? wayland : headless},
      {{{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, desktop},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    EXPECT_EQ(&DefaultBackend(Environment(c.environment)), c.chosen) << shown;
    PlatformSettings settings;
    std::string error;
    // No W16_DISPLAY is present in these environments, so the settings must arrive at the same
    // default as the direct call.
    ASSERT_TRUE(ReadPlatformSettings(Environment(c.environment), &settings, &error)) << error;
    EXPECT_EQ(settings.display, c.chosen) << shown;
  }
  // A host's window is drawn into on a display that hosts, even one whose
  // variable is missing (its Prepare then says what is wrong).
  EXPECT_EQ(HostingBackend(Environment({})), x11);
  EXPECT_EQ(HostingBackend(Environment({{"DISPLAY", ":0"}})), x11);
  // Even when Wayland is the only display named, hosting goes to x11, as the wayland entry can't
  // host. In a build without X11 the expected result is null.
  EXPECT_EQ(HostingBackend(Environment({{"WAYLAND_DISPLAY", "wayland-1"}})), x11);
  if (x11) {
    EXPECT_TRUE(x11->capabilities.shown);
    EXPECT_TRUE(x11->capabilities.grabsDesktop);
    EXPECT_TRUE(x11->capabilities.hostsInWindow);
  }
}

TEST(BackendRegistry, HeadlessOpensAtTheSizeAskedForWithoutAPicture) {
  DisplayRequest request;
  request.width = 320;
  request.height = 200;
  request.depth = 24;
  std::string error;
  std::unique_ptr<PreparedDisplay> prepared = FindBackend("headless")->prepare(request, &error);
  ASSERT_NE(prepared, nullptr) << error;
  // The size is already known once prepared, before anything is opened. It is checked again below
  // because Open must leave it unchanged.
  EXPECT_EQ(prepared->width, 320);
  EXPECT_EQ(prepared->height, 200);
  std::vector<uint8_t> rgb;
  EXPECT_FALSE(prepared->GrabScreen(&rgb));
  std::unique_ptr<DisplayBackend> backend = prepared->Open(&error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_TRUE(backend->virtualClock());
  EXPECT_EQ(prepared->width, 320);
  EXPECT_EQ(prepared->height, 200);
}

// An unknown W16_DISPLAY is refused with the names this build has.
TEST(BackendRegistry, AnUnknownDisplayNameListsTheRegisteredOnes) {
  PlatformSettings settings;
  std::string error;
  // Only W16_DISPLAY is answered and other names read as unset. Every call shares the same
  // settings and error, so the refusal's text is examined before the next read.
  auto read = [&](const char* display) {
    return ReadPlatformSettings(
        [&](const char* name) { return std::string(name) == "W16_DISPLAY" ? display : nullptr; },
        &settings, &error);
  };
  ASSERT_FALSE(read("sdl"));
  EXPECT_NE(error.find("W16_DISPLAY"), std::string::npos) << error;
  EXPECT_NE(error.find("'sdl'"), std::string::npos) << error;
  EXPECT_NE(error.find(RegisteredBackendNames()), std::string::npos) << error;
  // An explicit name is accepted even though DISPLAY and WAYLAND_DISPLAY are unset here, so naming
  // a backend does not depend on it being available.
  for (const BackendEntry* entry : RegisteredBackends()) {
    EXPECT_TRUE(read(entry->name)) << entry->name << ": " << error;
    EXPECT_EQ(settings.display, entry);
  }
}

}  // namespace
}  // namespace w16
