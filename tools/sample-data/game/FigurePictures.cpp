#include "tools/sample-data/game/FigurePictures.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace SampleData {
namespace {

constexpr int kPixelSamples = 4;           // a pixel's samples along each side
constexpr float kFigureTurn = 0.42f;       // radians the figure turns to its right, about 24 degrees
constexpr float kHeadAbove = 1.75f;        // the head framing's top above the head's centre, in head radii
constexpr float kHeadBelow = 1.95f;        // and its bottom below it
constexpr float kFullMargin = 0.04f;       // of the picture's height, above and below a whole figure
constexpr float kOutlineDepth = 0.035f;    // of the figure's height: a step nearer than this draws a line behind it
const uint8_t kOutline[3] = {38, 30, 40};  // the outline's colour

struct FigurePoint {
    float x, y, z;  // samples from the top left; z nearer the viewer the larger
};

}  // namespace

void RenderFigure(const SampleFigure& figure, FigureFraming framing, int width, int height, PackedImage& out,
                  FigureHeadBox* head, const FigureWindow* window, const PackedImage* texture) {
    const float c = std::cos(kFigureTurn), s = std::sin(kFigureTurn);
    // Turned to its right about its upright axis; seen from in front, so the figure's right is on the viewer's left.
    auto turned = [&](const float* p) { return FigurePoint{-(p[0] * c + p[2] * s), p[1], -p[0] * s + p[2] * c}; };

    // The part of the model the picture shows: a window of model units centred on (cx, cy), `scale` samples a unit
    // of the framed picture (the whole one a window is part of).
    const int sw = width * kPixelSamples, sh = height * kPixelSamples;
    const bool part =
        window != nullptr && window->width > 0 && window->height > 0 && window->partWidth > 0 && window->partHeight > 0;
    const float fsw = float(part ? window->width : width) * kPixelSamples;
    const float fsh = float(part ? window->height : height) * kPixelSamples;
    const float zoomX = part ? float(width) / window->partWidth : 1.0f;
    const float zoomY = part ? float(height) / window->partHeight : 1.0f;
    const float fromX = part ? window->left * kPixelSamples : 0.0f, fromY = part ? window->top * kPixelSamples : 0.0f;
    float cx = 0, cy = 0, scale = 1;
    const FigurePoint headAt = turned(figure.headPosition);
    if (framing == FigureFraming::kHead) {
        const float r = figure.headRadius;
        cx = headAt.x;
        cy = figure.headPosition[1] + (kHeadAbove - kHeadBelow) * 0.5f * r;
        scale = fsh / ((kHeadAbove + kHeadBelow) * r);
        // A picture wider than tall shows more beside the head, never less of it.
        scale = std::min(scale, fsw / ((kHeadAbove + kHeadBelow) * r));
    } else {
        float minX = 1e9f, maxX = -1e9f, top = 0;
        for (const SampleFigureVertex& v : figure.vertices) {
            const FigurePoint p = turned(v.position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            top = std::max(top, p.y);
        }
        cx = (minX + maxX) * 0.5f;
        cy = top * 0.5f;
        const float usable = 1.0f - 2.0f * kFullMargin;
        scale = std::min(fsh * usable / std::max(top, 1e-3f), fsw * usable / std::max(maxX - minX, 1e-3f));
    }
    auto project = [&](const float* p) {
        const FigurePoint t = turned(p);
        return FigurePoint{(fsw * 0.5f + (t.x - cx) * scale - fromX) * zoomX,
                           (fsh * 0.5f - (t.y - cy) * scale - fromY) * zoomY, t.z};
    };

    // Every triangle into the samples, the nearest one kept. The buffers are the thread's own, kept from one
    // picture to the next; the colours are read only where a triangle wrote them.
    thread_local std::vector<float> depthBuffer;
    thread_local std::vector<uint8_t> colourBuffer, lineBuffer;
    const size_t samples = size_t(sw) * size_t(sh);
    depthBuffer.assign(samples, -1e30f);
    if (colourBuffer.size() < samples * 3) colourBuffer.resize(samples * 3);
    if (lineBuffer.size() < samples) lineBuffer.resize(samples);
    float* const depth = depthBuffer.data();
    uint8_t* const colour = colourBuffer.data();
    uint8_t* const line = lineBuffer.data();
    int coveredX0 = sw, coveredX1 = -1, coveredY0 = sh, coveredY1 = -1;  // the samples any triangle covers
    const PackedImage& skin = texture != nullptr ? *texture : figure.texture;
    for (size_t i = 0; i + 2 < figure.vertices.size(); i += 3) {
        const SampleFigureVertex* v = &figure.vertices[i];
        const FigurePoint a = project(v[0].position), b = project(v[1].position), d = project(v[2].position);
        const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        if (std::fabs(area) < 1e-6f) continue;
        const bool clockwise = area < 0;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, d.x}))));
        const int x1 = std::min(sw - 1, int(std::ceil(std::max({a.x, b.x, d.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, d.y}))));
        const int y1 = std::min(sh - 1, int(std::ceil(std::max({a.y, b.y, d.y}))));
        const FigurePoint* corner[3] = {&a, &b, &d};
        for (int y = y0; y <= y1; ++y) {
            // The row's part the triangle may cover: where its edges cross the row, a sample wider each side (the
            // weights below decide each sample).
            const float py = float(y) + 0.5f;
            float left = 1e30f, right = -1e30f;
            for (int e = 0; e < 3; ++e) {
                const FigurePoint& p = *corner[e];
                const FigurePoint& q = *corner[(e + 1) % 3];
                if (py < std::min(p.y, q.y) - 1.0f || py > std::max(p.y, q.y) + 1.0f) continue;
                const float t = p.y == q.y ? 0.0f : std::clamp((py - p.y) / (q.y - p.y), 0.0f, 1.0f);
                const float cross = p.x + t * (q.x - p.x);
                left = std::min({left, cross, p.y == q.y ? q.x : cross});
                right = std::max({right, cross, p.y == q.y ? q.x : cross});
            }
            if (left > right) continue;
            const int from = std::max(x0, int(std::floor(left - 0.5f)) - 1);
            const int to = std::min(x1, int(std::ceil(right - 0.5f)) + 1);
            for (int x = from; x <= to; ++x) {
                const float px = float(x) + 0.5f;
                const float na = (b.x - px) * (d.y - py) - (b.y - py) * (d.x - px);
                const float nb = (d.x - px) * (a.y - py) - (d.y - py) * (a.x - px);
                // A weight's sign is its numerator's with the area's: a sample outside two edges needs no division.
                if (clockwise ? (na > 0 || nb > 0) : (na < 0 || nb < 0)) continue;
                const float wa = na / area;
                const float wb = nb / area;
                const float wd = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wd < 0) continue;
                const float z = wa * a.z + wb * b.z + wd * d.z;
                const size_t at = size_t(y) * size_t(sw) + size_t(x);
                if (z <= depth[at]) continue;
                depth[at] = z;
                coveredX0 = std::min(coveredX0, x);
                coveredX1 = std::max(coveredX1, x);
                coveredY0 = std::min(coveredY0, y);
                coveredY1 = std::max(coveredY1, y);
                const float u = wa * v[0].uv[0] + wb * v[1].uv[0] + wd * v[2].uv[0];
                const float t = wa * v[0].uv[1] + wb * v[1].uv[1] + wd * v[2].uv[1];
                // Texture rows run from the top; a texture coordinate's v from the bottom.
                const int tx = std::clamp(int(u * float(skin.width)), 0, skin.width - 1);
                const int ty = std::clamp(int((1.0f - t) * float(skin.height)), 0, skin.height - 1);
                const uint8_t* texel = &skin.rgba[(size_t(ty) * size_t(skin.width) + size_t(tx)) * 4];
                std::copy(texel, texel + 3, &colour[at * 3]);
            }
        }
    }

    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // Only the pixels within a pixel of a covered sample can show the figure or its line: the rest stay clear.
    const int fromPixelX = std::max(0, coveredX0 / kPixelSamples - 1);
    const int toPixelX = coveredX1 < 0 ? -1 : std::min(width - 1, coveredX1 / kPixelSamples + 1);
    const int fromPixelY = std::max(0, coveredY0 / kPixelSamples - 1);
    const int toPixelY = std::min(height - 1, coveredY1 / kPixelSamples + 1);
    const int lineX0 = fromPixelX * kPixelSamples, lineX1 = (toPixelX + 1) * kPixelSamples - 1;
    const int lineY0 = fromPixelY * kPixelSamples, lineY1 = (toPixelY + 1) * kPixelSamples - 1;

    // The line: samples just outside the figure, and those just behind a nearer part (an arm before the coat).
    const float lineDepth = kOutlineDepth * std::max(figure.height, 1e-3f);
    for (int y = lineY0; y <= lineY1; ++y)
        for (int x = lineX0; x <= lineX1; ++x) {
            const size_t at = size_t(y) * size_t(sw) + size_t(x);
            const float here = depth[at];
            const bool covered = here > -1e29f;
            // Uncovered, any covered neighbour makes it line; covered, a neighbour nearer by the line's depth.
            const float nearer = covered ? here + lineDepth : -1e29f;
            bool drawn = false;
            for (int dy = -kPixelSamples; dy <= kPixelSamples && !drawn; dy += kPixelSamples) {
                const int ny = y + dy;
                if (ny < 0 || ny >= sh) continue;
                const float* row = depth + size_t(ny) * size_t(sw);
                for (int dx = -kPixelSamples; dx <= kPixelSamples; dx += kPixelSamples) {
                    const int nx = x + dx;
                    if ((dx == 0 && dy == 0) || nx < 0 || nx >= sw) continue;
                    if (row[nx] > nearer) {
                        drawn = true;
                        break;
                    }
                }
            }
            line[at] = drawn ? 1 : 0;
        }

    for (int y = fromPixelY; y <= toPixelY; ++y)
        for (int x = fromPixelX; x <= toPixelX; ++x) {
            int sum[3] = {0, 0, 0}, count = 0;
            for (int j = 0; j < kPixelSamples; ++j)
                for (int i = 0; i < kPixelSamples; ++i) {
                    const size_t at = size_t(y * kPixelSamples + j) * size_t(sw) + size_t(x * kPixelSamples + i);
                    const uint8_t* from = line[at] ? kOutline : depth[at] > -1e29f ? &colour[at * 3] : nullptr;
                    if (from == nullptr) continue;
                    for (int k = 0; k < 3; ++k) sum[k] += from[k];
                    ++count;
                }
            if (count == 0) continue;
            uint8_t* p = &out.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            for (int k = 0; k < 3; ++k) p[k] = uint8_t((sum[k] + count / 2) / count);
            p[3] = uint8_t((count * 255 + kPixelSamples * kPixelSamples / 2) / (kPixelSamples * kPixelSamples));
        }

    if (head != nullptr) {
        const FigurePoint centre = project(figure.headPosition);
        const float r = figure.headRadius * scale * zoomX / float(kPixelSamples);
        const float hx = centre.x / float(kPixelSamples), hy = centre.y / float(kPixelSamples);
        *head = FigureHeadBox{hx - r, hy - r, hx + r, hy + r};
    }
}

FigurePainter::FigurePainter(const std::vector<SampleFigure>& figures) {
    for (const SampleFigure& figure : figures) byModel_[figure.model] = &figure;
}

bool FigurePainter::Draw(const Description& d, const rapidjson::Value& shape, int width, int height, PackedImage& out,
                         std::string& error) const {
    std::string model, framing = "full", expression = "plain", variation;
    float window[6] = {0, 0, 0, 0, 0, 0};
    if (!GetString(d, shape, "model", model, error) || !GetString(d, shape, "framing", framing, error) ||
        !GetString(d, shape, "expression", expression, error) || !GetFloats(d, shape, "window", window, 6, error) ||
        !GetString(d, shape, "variation", variation, error))
        return false;
    auto figure = byModel_.find(model);
    if (figure == byModel_.end()) {
        error = d.path + ": a \"figure\" shape's \"model\" names a described figure (\"" + model + "\")";
        return false;
    }
    if (framing != "head" && framing != "full") {
        error = d.path + ": a figure's \"framing\" is head or full";
        return false;
    }
    const bool windowed = shape.HasMember("window");
    if (windowed && !(window[0] >= 1 && window[1] >= 1 && window[0] <= 2048 && window[1] <= 2048 && window[4] >= 1 &&
                      window[5] >= 1 && window[2] >= 0 && window[3] >= 0 && window[2] + window[4] <= window[0] &&
                      window[3] + window[5] <= window[1])) {
        error = d.path +
                ": a figure's \"window\" is [width, height, left, top, partWidth, partHeight], the part "
                "inside a picture of 1 to 2048 a side";
        return false;
    }
    const FigureWindow part{int(window[0]), int(window[1]), window[2], window[3], window[4], window[5]};
    // The same figure drawn the same way in another picture (each language's copy of a raw image, a thumbnail
    // shown twice) is the rendering already made.
    std::string key = model + '\n' + framing + '\n' + expression + '\n' + variation;
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "\n%d %d %d %a %a %a %a %a %a", width, height, int(windowed), window[0],
                  window[1], window[2], window[3], window[4], window[5]);
    key += numbers;
    {
        std::lock_guard<std::mutex> lock(renderedMutex_);
        auto kept = rendered_.find(key);
        if (kept != rendered_.end()) {
            out = kept->second;
            return true;
        }
    }
    PackedImage changed;
    if (expression != "plain" && !FigureTextureWithExpression(*figure->second, expression, changed, error)) {
        error = d.path + ": " + error;
        return false;
    }
    // An enemy in one of its variations wears that texture, as the enemy rows that name it do in battle.
    const PackedImage* worn = expression != "plain" ? &changed : nullptr;
    if (!variation.empty()) {
        if (worn != nullptr) {
            error = d.path + ": a figure is drawn in an expression or a variation, not both";
            return false;
        }
        for (const SampleFigureVariation& v : figure->second->variations)
            if (v.picture == variation) worn = &v.texture;
        if (worn == nullptr) {
            error = d.path + ": a figure's \"variation\" names one of " + model + "'s (\"" + variation + "\")";
            return false;
        }
    }
    RenderFigure(*figure->second, framing == "head" ? FigureFraming::kHead : FigureFraming::kFull, width, height, out,
                 nullptr, windowed ? &part : nullptr, worn);
    std::lock_guard<std::mutex> lock(renderedMutex_);
    rendered_.emplace(std::move(key), out);
    return true;
}

}  // namespace SampleData
