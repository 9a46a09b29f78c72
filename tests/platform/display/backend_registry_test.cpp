#include "display/backend_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "startup/settings.h"

namespace w16 {
namespace {

TEST(BackendRegistry, EveryBackendIsFoundByItsOwnNameHeadlessFirst) {
  ASSERT_FALSE(RegisteredBackends().empty());
  EXPECT_STREQ(RegisteredBackends().front()->name, "headless");
  for (const BackendEntry* entry : RegisteredBackends()) {
    EXPECT_EQ(FindBackend(entry->name), entry) << entry->name;
    EXPECT_NE(entry->prepare, nullptr) << entry->name;
    EXPECT_NE(RegisteredBackendNames().find(entry->name), std::string::npos) << entry->name;
  }
#if W16_HAVE_X11
  ASSERT_NE(FindBackend("x11"), nullptr);
  EXPECT_NE(FindBackend("x11")->monitors, nullptr);
#else
  EXPECT_EQ(FindBackend("x11"), nullptr);
#endif
  for (const char* unknown : {"", "sdl", "Headless", "headless ", "x1"})
    EXPECT_EQ(FindBackend(unknown), nullptr) << unknown;
}

TEST(BackendRegistry, HeadlessOpensAtTheSizeAskedForWithoutAPicture) {
  DisplayRequest request;
  request.width = 320;
  request.height = 200;
  request.depth = 24;
  std::string error;
  std::unique_ptr<PreparedDisplay> prepared = FindBackend("headless")->prepare(request, &error);
  ASSERT_NE(prepared, nullptr) << error;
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
  auto read = [&](const char* display) {
    return ReadPlatformSettings(
        [&](const char* name) { return std::string(name) == "W16_DISPLAY" ? display : nullptr; },
        &settings, &error);
  };
  ASSERT_FALSE(read("sdl"));
  EXPECT_NE(error.find("W16_DISPLAY"), std::string::npos) << error;
  EXPECT_NE(error.find("'sdl'"), std::string::npos) << error;
  EXPECT_NE(error.find(RegisteredBackendNames()), std::string::npos) << error;
  for (const BackendEntry* entry : RegisteredBackends()) {
    EXPECT_TRUE(read(entry->name)) << entry->name << ": " << error;
    EXPECT_EQ(settings.display, entry->name);
  }
}

}  // namespace
}  // namespace w16
