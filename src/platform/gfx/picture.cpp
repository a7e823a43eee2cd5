// Pictures: loaded once into rows of runs, drawn by copying or blending those runs.
//
// Each row of a picture is kept as runs of opaque pixels and runs of translucent
// pixels; fully transparent pixels belong to no run and cost nothing. An opaque run
// drawn in white at full alpha is a plain memory copy.
//
// Pictures drawn as stored with alpha blending (nearly every draw of a frame) wait
// until the frame is next needed and are then drawn together, row by row: a pixel that
// an opaque pixel of a later picture of the batch covers is left out, since that later
// pixel replaces it whatever lay below. The strip of overlapping small cards is mostly
// such pixels. The pixels come out as drawing the pictures one by one.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gfx/compose.h"
#include "platform/gfx/gfx.h"

namespace {

struct Run {
  int32_t start;
  int32_t end;  // one past the last pixel
  bool opaque;
};

}  // namespace

struct plat::TImage : std::enable_shared_from_this<plat::TImage> {
  std::u16string path;
  int width = 0;
  int height = 0;
  float handleX = 0.0f;
  float handleY = 0.0f;
  gfx::Pixels pixels;             // straight 0xAARRGGBB
  std::vector<Run> runs;
  std::vector<uint32_t> rowRuns;  // runs of row y: rowRuns[y] .. rowRuns[y + 1]
  bool opaque = false;            // every pixel fully opaque

  ~TImage() { gfx::ForgetBase(this); }
};

namespace {

std::size_t ReadStream(void* context, uint8_t* buffer, std::size_t size) {
  return static_cast<plat::TStream*>(context)->Read(buffer, size);
}

// The mask rule: a picture without transparency of its own loses exactly the pixels
// of the mask colour, every other pixel is opaque.
void ApplyMask(gfx::Picture& p, const gfx::DrawState& s) {
  if (p.ownAlpha) return;
  const uint32_t mask = (uint32_t{s.maskR} << 16) | (uint32_t{s.maskG} << 8) | s.maskB;
  for (uint32_t& px : p.pixels) px = ((px & 0xFFFFFF) == mask) ? 0u : (px | 0xFF000000u);
}

void BuildRuns(plat::TImage& img) {
  img.rowRuns.assign(static_cast<std::size_t>(img.height) + 1, 0);
  for (int y = 0; y < img.height; ++y) {
    img.rowRuns[y] = static_cast<uint32_t>(img.runs.size());
    const uint32_t* row = img.pixels.data() + static_cast<std::size_t>(y) * img.width;
    int x = 0;
    while (x < img.width) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      const bool opaque = (a == 255);
      const int start = x;
      while (x < img.width) {
        const uint32_t b = row[x] >> 24;
        if (b == 0 || (b == 255) != opaque) break;
        ++x;
      }
      img.runs.push_back({start, x, opaque});
    }
  }
  img.rowRuns[img.height] = static_cast<uint32_t>(img.runs.size());
  img.opaque = img.runs.size() == static_cast<std::size_t>(img.height);
  for (const Run& run : img.runs) img.opaque = img.opaque && run.opaque && run.start == 0 && run.end == img.width;
}

// True when drawing the picture at (left, top) writes every pixel of the frame with
// an opaque result, so what the frame held before does not matter.
bool CoversFrame(const plat::TImage& img, int left, int top, int frameWidth, int frameHeight,
                 const gfx::DrawState& st) {
  const bool opaqueResult = st.blend == plat::Blend::Mask ? st.alpha255 >= 128 : st.alpha255 == 255;
  return img.opaque && opaqueResult && left <= 0 && top <= 0 && left + img.width >= frameWidth &&
         top + img.height >= frameHeight;
}

// One clipped run onto the frame row. s and d point at the run's first pixel.
void DrawRun(uint32_t* d, const uint32_t* s, int n, bool opaque, const gfx::DrawState& st) {
  const uint32_t A = static_cast<uint32_t>(st.alpha255);
  const bool white = st.r == 255 && st.g == 255 && st.b == 255;
  const uint32_t tint = st.Tint();
  const bool mask = st.blend == plat::Blend::Mask;

  if (opaque) {
    if (mask ? A >= 128 : A == 255) {
      if (white) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
      } else {
        for (int i = 0; i < n; ++i) d[i] = 0xFF000000u | gfx::TintRgb(s[i], tint);
      }
    } else if (!mask && A > 0) {
      for (int i = 0; i < n; ++i) d[i] = gfx::BlendOver(d[i], white ? s[i] : gfx::TintRgb(s[i], tint), A);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t a = (A == 255) ? (s[i] >> 24) : gfx::Div255((s[i] >> 24) * A);
    const uint32_t c = white ? (s[i] & 0xFFFFFF) : gfx::TintRgb(s[i], tint);
    if (mask) {
      if (a >= 128) d[i] = 0xFF000000u | c;
    } else if (a > 0) {
      d[i] = gfx::BlendOver(d[i], c, a);
    }
  }
}

// The frame columns [from, to) that the opaque runs of picture row py set, for the part
// x0..x1 of the picture drawn with its left edge at frame column left.
void OpaqueSpans(const plat::TImage& img, int py, int x0, int x1, int left, std::vector<int>& from,
                 std::vector<int>& to) {
  from.clear();
  to.clear();
  for (uint32_t k = img.rowRuns[py]; k < img.rowRuns[py + 1]; ++k) {
    const Run& run = img.runs[k];
    const int a = std::max(run.start, x0);
    const int b = std::min(run.end, x1);
    if (run.opaque && a < b) {
      from.push_back(left + a);
      to.push_back(left + b);
    }
  }
}

// A picture drawn as stored with alpha blending, not yet on the frame; x0..x1 and
// y0..y1 are the part of it inside the frame, in picture coordinates. The picture is
// kept until it is drawn, even when the program lets go of it meanwhile.
struct Waiting {
  std::shared_ptr<const plat::TImage> image;
  int left, top;
  int x0, x1, y0, y1;
};
std::vector<Waiting> waiting;

// A part of one run that stays visible, in frame columns.
struct Piece {
  int from, to;
  const uint32_t* src;  // the picture pixel for column from
  bool opaque;
};

// Sorted, disjoint column spans of a frame row that opaque pixels of later pictures cover.
struct Covered {
  std::vector<int> from, to;

  void Clear() {
    from.clear();
    to.clear();
  }
  // The parts of [a, b) outside every span, handed to emit(from, to).
  template <class F>
  void Outside(int a, int b, F&& emit) const {
    const std::size_t n = from.size();
    std::size_t j = 0;
    while (j < n && to[j] <= a) ++j;
    int x = a;
    for (; j < n && from[j] < b; ++j) {
      if (from[j] > x) emit(x, from[j]);
      x = std::max(x, to[j]);
      if (x >= b) return;
    }
    if (x < b) emit(x, b);
  }
  void Add(int a, int b) {
    std::size_t j = 0;
    const std::size_t n = from.size();
    while (j < n && to[j] < a) ++j;
    std::size_t k = j;
    while (k < n && from[k] <= b) {
      a = std::min(a, from[k]);
      b = std::max(b, to[k]);
      ++k;
    }
    if (k == j) {
      from.insert(from.begin() + static_cast<std::ptrdiff_t>(j), a);
      to.insert(to.begin() + static_cast<std::ptrdiff_t>(j), b);
      return;
    }
    from[j] = a;
    to[j] = b;
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(j + 1), from.begin() + static_cast<std::ptrdiff_t>(k));
    to.erase(to.begin() + static_cast<std::ptrdiff_t>(j + 1), to.begin() + static_cast<std::ptrdiff_t>(k));
  }
};

// Frame row y of the batch: the pictures whose rows cross it (active, in drawing order)
// are looked at from the last to the first to find what stays visible, then drawn in
// their order.
void DrawWaitingRow(gfx::Frame& f, int y, const std::vector<Waiting>& batch, const std::vector<int>& active) {
  static Covered covered;
  static std::vector<Piece> pieces;
  covered.Clear();
  pieces.clear();
  uint32_t* row = f.pixels.data() + static_cast<std::size_t>(y) * f.width;
  if (active.size() == 1) {
    // One picture on this row (most rows of a full-window panel): nothing to leave out.
    const Waiting& w = batch[static_cast<std::size_t>(active[0])];
    const plat::TImage& img = *w.image;
    const int py = y - w.top;
    const uint32_t* src = img.pixels.data() + static_cast<std::size_t>(py) * img.width - w.left;
    const uint32_t first = img.rowRuns[py], last = img.rowRuns[py + 1];
    if (gfx::RowPending(y)) {
      OpaqueSpans(img, py, w.x0, w.x1, w.left, covered.from, covered.to);
      gfx::FillRow(y, covered.from.data(), covered.to.data(), static_cast<int>(covered.from.size()));
    }
    for (uint32_t k = first; k < last; ++k) {
      const Run& run = img.runs[k];
      const int a = std::max(run.start, w.x0) + w.left;
      const int b = std::min(run.end, w.x1) + w.left;
      if (a >= b) continue;
      if (run.opaque) {
        std::memcpy(row + a, src + a, static_cast<std::size_t>(b - a) * 4);
      } else {
        gfx::BlendSpan(row + a, src + a, b - a);
      }
    }
    return;
  }
  for (std::size_t i = active.size(); i-- > 0;) {
    const Waiting& w = batch[static_cast<std::size_t>(active[i])];
    const plat::TImage& img = *w.image;
    const int py = y - w.top;
    const uint32_t* src = img.pixels.data() + static_cast<std::size_t>(py) * img.width - w.left;
    for (uint32_t k = img.rowRuns[py]; k < img.rowRuns[py + 1]; ++k) {
      const Run& run = img.runs[k];
      const int a = std::max(run.start, w.x0) + w.left;
      const int b = std::min(run.end, w.x1) + w.left;
      if (a >= b) continue;
      covered.Outside(a, b, [&](int from, int to) { pieces.push_back({from, to, src + from, run.opaque}); });
      if (run.opaque) covered.Add(a, b);
    }
  }
  if (gfx::RowPending(y)) {
    gfx::FillRow(y, covered.from.data(), covered.to.data(), static_cast<int>(covered.from.size()));
  }
  for (std::size_t i = pieces.size(); i-- > 0;) {
    const Piece& p = pieces[i];
    if (p.opaque) {
      std::memcpy(row + p.from, p.src, static_cast<std::size_t>(p.to - p.from) * 4);
    } else {
      gfx::BlendSpan(row + p.from, p.src, p.to - p.from);
    }
  }
}

}  // namespace

namespace gfx {

void DrawWaitingPictures() {
  if (waiting.empty()) return;
  static std::vector<Waiting> batch;
  batch.swap(waiting);
  waiting.clear();
  gfx::Frame& f = gfx::FrameForPictures();
  // Between two consecutive top or bottom edges the same pictures cross every row.
  static std::vector<int> edges;
  static std::vector<int> active;
  edges.clear();
  for (const Waiting& w : batch) {
    edges.push_back(w.top + w.y0);
    edges.push_back(w.top + w.y1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    active.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (batch[i].top + batch[i].y0 <= edges[e] && edges[e] < batch[i].top + batch[i].y1) {
        active.push_back(static_cast<int>(i));
      }
    }
    if (active.empty()) continue;
    for (int y = edges[e]; y < edges[e + 1]; ++y) DrawWaitingRow(f, y, batch, active);
  }
  batch.clear();
}

void ForgetWaitingPictures() { waiting.clear(); }

}  // namespace gfx

namespace plat {

ImagePtr LoadImage(std::u16string_view path) {
  StreamPtr stream = ReadFile(path);
  if (!stream) return nullptr;
  gfx::Picture picture;
  const bool ok = gfx::DecodePng(ReadStream, stream.get(), picture, path.substr(0, 8) == u"incbin::");
  stream->Close();
  if (!ok) return nullptr;

  const gfx::DrawState& s = gfx::State();
  ApplyMask(picture, s);
  auto img = std::make_shared<TImage>();
  img->path = std::u16string(path);
  img->width = picture.width;
  img->height = picture.height;
  if (s.midHandle) {
    img->handleX = picture.width / 2.0f;
    img->handleY = picture.height / 2.0f;
  }
  img->pixels = std::move(picture.pixels);
  BuildRuns(*img);
  return img;
}

int ImageWidth(const TImage& image) { return image.width; }
int ImageHeight(const TImage& image) { return image.height; }

void DrawImage(const TImage& image, float x, float y) {
  const int left = gfx::PixelPos(x - image.handleX);
  const int top = gfx::PixelPos(y - image.handleY);
  gfx::LogImage(image.path, left, top);

  const gfx::DrawState& st = gfx::State();
  const gfx::Frame& raw = gfx::FrameAsIs();
  // Drawn as stored with alpha blending: the picture waits for the rest of its batch.
  const bool plain = st.blend == plat::Blend::Alpha && st.Plain();
  if (CoversFrame(image, left, top, raw.width, raw.height, st) && st.Plain()) {
    // Every pixel of the frame becomes the picture's: it is the new base.
    gfx::SetBase(image.pixels.data() - static_cast<std::ptrdiff_t>(top) * image.width - left, image.width, &image);
    return;
  }
  const int x0 = std::max(0, -left);
  const int x1 = std::min(image.width, raw.width - left);
  const int y0 = std::max(0, -top);
  const int y1 = std::min(image.height, raw.height - top);
  if (x0 >= x1 || y0 >= y1) return;
  if (plain) {
    if (std::shared_ptr<const TImage> keep = image.weak_from_this().lock()) {
      waiting.push_back({std::move(keep), left, top, x0, x1, y0, y1});
      return;
    }
  }
  if (st.alpha255 == 0) return;

  gfx::DrawWaitingPictures();
  if (CoversFrame(image, left, top, raw.width, raw.height, st) && gfx::ClearPending()) gfx::DropPendingClear();
  gfx::Frame& f = gfx::FrameForPictures();
  // Opaque runs set their pixels whatever the frame held.
  const bool overwrites = st.blend == plat::Blend::Mask ? st.alpha255 >= 128 : st.alpha255 == 255;
  static std::vector<int> from, to;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    uint32_t* row = f.pixels.data() + static_cast<std::size_t>(top + y) * f.width;
    if (gfx::RowPending(top + y)) {
      if (overwrites) {
        OpaqueSpans(image, y, x0, x1, left, from, to);
      } else {
        from.clear();
        to.clear();
      }
      gfx::FillRow(top + y, from.data(), to.data(), static_cast<int>(from.size()));
    }
    for (uint32_t k = image.rowRuns[y]; k < image.rowRuns[y + 1]; ++k) {
      const Run& run = image.runs[k];
      const int a = std::max(run.start, x0);
      const int b = std::min(run.end, x1);
      if (a < b) DrawRun(row + (left + a), src + a, b - a, run.opaque, st);
    }
  }
}

}  // namespace plat
