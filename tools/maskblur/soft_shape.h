// Soft-edged object masks for the example and the benchmarks: coverage 0 to
// 255 falling off linearly over about `edge` pixels across the outline, as a
// feathered selection gives. Doubles are fine here; these only make inputs.
#ifndef UMBRIX_TOOLS_SOFT_SHAPE_H
#define UMBRIX_TOOLS_SOFT_SHAPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace softshape {

// Coverage from a signed distance to the outline (negative inside).
inline uint8_t coverage(double distance, double edge)
{
    double c = 0.5 - distance / edge;
    return (uint8_t)std::lround(255.0 * std::clamp(c, 0.0, 1.0));
}

// An ellipse centred in a width x height image, filling `fill` of each side.
inline std::vector<uint8_t> ellipse(int width, int height, double fill = 0.6, double edge = 6.0)
{
    std::vector<uint8_t> pixels((size_t)width * height);
    double cx = width / 2.0, cy = height / 2.0, rx = fill * width / 2.0, ry = fill * height / 2.0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double distance = (std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(rx, ry);
            pixels[(size_t)y * width + x] = coverage(distance, edge);
        }
    }
    return pixels;
}

// A five-petalled flower on a stem: an object with concave and thin parts,
// so that a shadow's softening shows where it matters.
inline std::vector<uint8_t> flower(int width, int height, double edge = 3.0)
{
    std::vector<uint8_t> pixels((size_t)width * height);
    double cx = width * 0.42, cy = height * 0.40, radius = height * 0.26;
    double stemLeft = cx - height * 0.025, stemRight = cx + height * 0.025, stemBottom = height * 0.92;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            double px = x + 0.5, py = y + 0.5;
            double angle = std::atan2(py - cy, px - cx);
            double outline = radius * (0.78 + 0.22 * std::cos(5.0 * angle));
            double petals = std::hypot(px - cx, py - cy) - outline;
            double stem = std::max({stemLeft - px, px - stemRight, cy - py, py - stemBottom});
            double leafX = (px - (cx + height * 0.12)) / (height * 0.13), leafY = (py - height * 0.74) / (height * 0.05);
            double leaf = (std::sqrt(leafX * leafX + leafY * leafY) - 1.0) * height * 0.05;
            pixels[(size_t)y * width + x] = coverage(std::min({petals, stem, leaf}), edge);
        }
    }
    return pixels;
}

} // namespace softshape

#endif
