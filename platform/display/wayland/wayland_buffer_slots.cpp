/*
 * Keeps for each buffer a record of the cells and lone pixels in which it lags behind the newest
 * frame, and in frame_ what the current frame changed. A mark goes to frame_ and to the records of
 * the buffers not being drawn; Begin later uses up a buffer's record to copy what it lacks, and
 * Finish uses up frame_ to list the damage. Reset comes before Add, since it sets the cell counts
 * that size the records.
 */
#include "display/wayland/wayland_buffer_slots.h"

#include <algorithm>
#include <cstring>

namespace w16::wayland {

// The cell counts round up, so the last column may be partial: width 1366 gives (1366 + 15) / 16 =
// 86 columns, the last 6 pixels wide.
void BufferSlots::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  cellsX_ = (width + kCellWidth - 1) / kCellWidth;
  cellsY_ = (height + kCellHeight - 1) / kCellHeight;
  slots_.clear();
  drawing_ = latest_ = -1;
  frame_ = Changes{};
  frame_.stale.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_), 0);
  comparing_ = true;
  compared_ = same_ = 0;
}

int BufferSlots::Add(uint32_t* pixels) {
  auto slot = std::make_unique<Slot>();
  slot->pixels = pixels;
  slot->changes.stale.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_), 1);
  slot->changes.anyCells = true;
  slots_.push_back(std::move(slot));
  return size() - 1;
}

int BufferSlots::Begin() {
  drawing_ = -1;
  // The latest buffer lacks nothing, because marks skip the buffer being drawn, so it can be drawn
  // on without a copy.
  if (latest_ >= 0 && !busy(latest_)) {
    drawing_ = latest_;
  } else {
    for (int i = 0; i < size() && drawing_ < 0; ++i)
      if (!busy(i)) drawing_ = i;
  }
  if (drawing_ >= 0 && drawing_ != latest_) BringUpToDate(*slots_[static_cast<size_t>(drawing_)]);
  return drawing_;
}

void BufferSlots::BringUpToDate(Slot& to) {
  copy_.clear();
  // TakeRuns clears the cells as it lists them, so the record is used up even before the first
  // frame, when nothing is copied.
  TakeRuns(to.changes, &copy_, false);
  if (latest_ >= 0) {
    // Before the first frame there is nothing to take: it is drawn whole.
    const uint32_t* from = pixels(latest_);
    for (const DirtyRect& r : copy_) {
      for (int y = r.top; y < r.bottom; ++y) {
        size_t at =
            static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(r.left);
        std::memcpy(to.pixels + at, from + at, static_cast<size_t>(r.right - r.left) * 4);
      }
    }
    for (uint32_t p : to.changes.lone) {
      size_t at = static_cast<size_t>(p >> 16) * static_cast<size_t>(width_) + (p & 0xFFFF);
      to.pixels[at] = from[at];
    }
  }
  to.changes.lone.clear();
}

void BufferSlots::MarkCells(Changes& c, int x0, int y0, int x1, int y1) const {
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = c.stale.data() + static_cast<size_t>(y) * static_cast<size_t>(cellsX_);
    std::fill(row + x0, row + x1 + 1, uint8_t{1});
  }
  c.anyCells = true;
}

void BufferSlots::Changed(const DirtyRect& rect) { Mark(rect, false); }

void BufferSlots::Drawn(const DirtyRect& rect) { Mark(rect, comparing_); }

void BufferSlots::Mark(const DirtyRect& rect, bool compare) {
  DirtyRect r = Intersect(rect, DirtyRect{0, 0, width_, height_});
  if (r.empty()) return;
  // Right and bottom are exclusive: a rect from x = 10 to 32 covers cells 0 to (32 - 1) / 16 = 1,
  // not 2.
  int x0 = r.left / kCellWidth, x1 = (r.right - 1) / kCellWidth;
  int y0 = r.top / kCellHeight, y1 = (r.bottom - 1) / kCellHeight;
  // Drawing over the last frame in its own buffer has destroyed the old pixels, so the whole area
  // has to count as changed.
  if (!compare || drawing_ < 0 || latest_ < 0 || drawing_ == latest_) {
    MarkEverywhere(x0, y0, x1, y1);
    return;
  }
  // The last frame is at hand in its own buffer: only the cells that now
  // differ from it changed.
  for (int cy = y0; cy <= y1; ++cy) {
    for (int cx = x0; cx <= x1; ++cx) {
      // Already marked in this frame, and so in the other buffers' records too; comparing again
      // could add nothing.
      if (frame_.stale[static_cast<size_t>(cy) * static_cast<size_t>(cellsX_) +
                       static_cast<size_t>(cx)])
        continue;
      DirtyRect cell = Intersect(r, DirtyRect{cx * kCellWidth, cy * kCellHeight,
                                              (cx + 1) * kCellWidth, (cy + 1) * kCellHeight});
      ++compared_;
      if (Differs(cell)) {
        MarkEverywhere(cx, cy, cx, cy);
      } else {
        ++same_;
      }
    }
  }
}

bool BufferSlots::Differs(const DirtyRect& r) const {
  const uint32_t* now = pixels(drawing_);
  const uint32_t* last = pixels(latest_);
  size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
  for (int y = r.top; y < r.bottom; ++y) {
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(r.left);
    if (std::memcmp(now + at, last + at, bytes) != 0) return true;
  }
  return false;
}

void BufferSlots::MarkEverywhere(int x0, int y0, int x1, int y1) {
  for (int i = 0; i < size(); ++i)
    if (i != drawing_) MarkCells(slots_[static_cast<size_t>(i)]->changes, x0, y0, x1, y1);
  MarkCells(frame_, x0, y0, x1, y1);
}

void BufferSlots::MarkPixel(Changes& c, int x, int y) const {
  // x = 20, y = 9 is packed as 9 << 16 | 20 = 589844; with the list full it marks cell column 1,
  // row 1 instead.
  if (c.lone.size() < kMaxPixels) {
    c.lone.push_back(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
  } else {
    c.stale[static_cast<size_t>(y / kCellHeight) * static_cast<size_t>(cellsX_) +
            static_cast<size_t>(x / kCellWidth)] = 1;
    c.anyCells = true;
  }
}

void BufferSlots::ChangedPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  for (int i = 0; i < size(); ++i)
    if (i != drawing_) MarkPixel(slots_[static_cast<size_t>(i)]->changes, x, y);
  MarkPixel(frame_, x, y);
}

void BufferSlots::Weigh() {
  // Of 100 cells compared, 24 the same stop the comparing (96 < 100) and 25 keep it on. While it
  // is off nothing is counted, so the second branch counts pause_ down at each Finish, and the
  // 32nd turns it on again.
  if (compared_ > 0 && same_ * kPaysOneIn < compared_) {
    comparing_ = false;
    pause_ = kPauseFrames;
  } else if (!comparing_ && --pause_ <= 0) {
    comparing_ = true;
  }
  compared_ = same_ = 0;
}

bool BufferSlots::Finish(std::vector<DirtyRect>* damage) {
  damage->clear();
  Weigh();
  int slot = drawing_;
  drawing_ = -1;
  // Also taken when the areas drawn all proved the same as the last frame; latest_ then stays, and
  // the buffer just drawn holds the same picture.
  if (slot < 0 || (!frame_.anyCells && frame_.lone.empty())) return false;
  TakeRuns(frame_, damage, true);
  AddPixelDamage(frame_, damage);
  frame_.lone.clear();
  SetBusy(slot, true);
  latest_ = slot;
  return true;
}

void BufferSlots::AddPixelDamage(const Changes& c, std::vector<DirtyRect>* damage) {
  if (c.lone.empty()) return;
  int regionsX = (width_ >> kRegionShift) + 1, regionsY = (height_ >> kRegionShift) + 1;
  regionBoxes_.assign(static_cast<size_t>(regionsX) * static_cast<size_t>(regionsY), DirtyRect{});
  for (uint32_t p : c.lone) {
    int x = static_cast<int>(p & 0xFFFF), y = static_cast<int>(p >> 16);
    DirtyRect& box =
        regionBoxes_[static_cast<size_t>(y >> kRegionShift) * static_cast<size_t>(regionsX) +
                     static_cast<size_t>(x >> kRegionShift)];
    box = Union(box, DirtyRect{x, y, x + 1, y + 1});
  }
  for (const DirtyRect& box : regionBoxes_)
    if (!box.empty()) damage->push_back(box);
}

void BufferSlots::TakeRuns(Changes& c, std::vector<DirtyRect>* runs, bool merging) {
  if (!c.anyCells) return;
  c.anyCells = false;
  above_.clear();
  for (int cy = 0; cy < cellsY_; ++cy) {
    uint8_t* row = c.stale.data() + static_cast<size_t>(cy) * static_cast<size_t>(cellsX_);
    row_.clear();
    size_t a = 0;  // the next rectangle of the row above that a run may continue
    for (int cx = 0; cx < cellsX_;) {
      if (!row[cx]) {
        ++cx;
        continue;
      }
      int end = cx;
      while (end < cellsX_ && row[end]) row[end++] = 0;
      // Cells 2 to 4 give x from 32 to 80; the min cuts a partial last cell at the frame's edge.
      DirtyRect r{cx * kCellWidth, cy * kCellHeight, std::min(end * kCellWidth, width_),
                  std::min((cy + 1) * kCellHeight, height_)};
      cx = end;
      // Both rows run left to right, so a only moves forward. Cells 2 to 4 stale in rows 0 and 1
      // become one rectangle 16 high; cells 2 to 3 in row 2 would start another.
      if (merging) {
        while (a < above_.size() && (*runs)[above_[a]].left < r.left) ++a;
        if (a < above_.size() && (*runs)[above_[a]].left == r.left &&
            (*runs)[above_[a]].right == r.right) {
          (*runs)[above_[a]].bottom = r.bottom;
          row_.push_back(above_[a++]);
          continue;
        }
      }
      row_.push_back(runs->size());
      runs->push_back(r);
    }
    std::swap(above_, row_);
  }
}

}  // namespace w16::wayland
