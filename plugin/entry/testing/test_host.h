/*
 * A small host for the unit tests: it plays the host's side of the filter
 * interface as an image editor does. It holds one image (planes
 * interleaved), an optional selection mask of the image's size, the colours
 * and the data slot, keeps the parameters Handle between runs, calls the
 * selectors in the interface's order and answers each area the module asks
 * for with pointers into its own buffers: input from the image as it was
 * when the run started, output into the image being changed.
 *
 * A request that reaches outside the image is a fault of the module: the
 * host records it and hands out nothing.
 */
#ifndef UMBRIX_TEST_HOST_H
#define UMBRIX_TEST_HOST_H

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "filter_record.h"
#include "host_interface.h"
#include "run_control.h"

struct TestHost {
    FilterRecord record{};
    FilterPlatformData platform{77};
    intptr_t slot = 0;
    bool passSlot = true;

    int16_t width = 0, height = 0, planes = 1;
    std::vector<uint8_t> source;   /* the image as the run found it */
    std::vector<uint8_t> image;    /* the image the run writes */
    std::vector<uint8_t> mask;     /* one byte per image pixel, or empty */

    int abortAfter = -1;           /* abortProc answers true from this call on (0 = first) */
    int abortCalls = 0;
    int continueCalls = 0;
    std::vector<std::pair<int32_t, int32_t>> progress;
    std::vector<FilterRect> maskRequests, inRequests;
    int badRequests = 0;

    static TestHost *&Current()
    {
        static TestHost *current = nullptr;
        return current;
    }
    static uint8_t Abort()
    {
        TestHost *host = Current();
        return host->abortAfter >= 0 && host->abortCalls++ >= host->abortAfter ? 1 : 0;
    }
    static void Progress(int32_t done, int32_t total)
    {
        Current()->progress.push_back({done, total});
    }

    TestHost(int16_t w, int16_t h, int16_t p, int16_t mode, uint8_t fill)
        : width(w), height(h), planes(p), image((size_t)w * h * p, fill)
    {
        Current() = this;
        record.abortProc = Abort;
        record.progressProc = Progress;
        record.imageSize = {h, w};
        record.planes = p;
        record.imageMode = mode;
        record.platformData = &platform;
        record.inHiPlane = record.outHiPlane = (int16_t)(p - 1);
        DropSelection();
    }
    ~TestHost()
    {
        FreeHandle(record.parameters);
        FreeHandle((Handle)slot);
        if (Current() == this)
            Current() = nullptr;
    }

    uint8_t &At(int x, int y, int plane) { return image[((size_t)y * width + x) * planes + plane]; }

    /* Settings as the host keeps them after an earlier run. */
    void SetParams(int16_t x, int16_t y, int16_t blur, int16_t opacity, int16_t color)
    {
        if (record.parameters == nullptr)
            record.parameters = MakeHandle(10);
        ShadowParams params = {x, y, blur, opacity, color};
        memcpy(record.parameters->data, &params, 10);
    }

    void SelectRect(int16_t top, int16_t left, int16_t bottom, int16_t right)
    {
        mask.clear();
        record.haveMask = 0;
        record.filterRect = {top, left, bottom, right};
    }
    /* A mask selection; the filter rectangle is the bounding box of its non-zero pixels. */
    void SelectMask(const std::vector<uint8_t> &m)
    {
        mask = m;
        record.haveMask = 1;
        int16_t top = height, left = width, bottom = 0, right = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (m[(size_t)y * width + x]) {
                    top = std::min<int16_t>(top, y), left = std::min<int16_t>(left, x);
                    bottom = std::max<int16_t>(bottom, y + 1), right = std::max<int16_t>(right, x + 1);
                }
        record.filterRect = bottom ? FilterRect{top, left, bottom, right} : FilterRect{0, 0, 0, 0};
    }
    void DropSelection()
    {
        mask.clear();
        record.haveMask = 0;
        record.filterRect = {0, 0, height, width};
    }

    int16_t Call(int16_t selector)
    {
        int16_t result = 12345;
        Current() = this;
        ENTRYPOINT1(selector, &record, passSlot ? &slot : nullptr, &result);
        EXPECT_NE(result, 12345) << "selector " << selector << " left the result unwritten";
        return result;
    }

    static bool Empty(FilterRect r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }
    bool AllEmpty() const { return Empty(record.inRect) && Empty(record.outRect) && Empty(record.maskRect); }

    bool Inside(FilterRect r) const
    {
        return r.top >= 0 && r.left >= 0 && r.top < r.bottom && r.left < r.right && r.bottom <= height && r.right <= width;
    }

    /* Answers the areas the module asked for. */
    void Deliver()
    {
        record.inData = record.outData = record.maskData = nullptr;
        if (!Empty(record.inRect)) {
            inRequests.push_back(FilterRect(record.inRect));
            if (!Inside(record.inRect) || record.inLoPlane < 0 || record.inHiPlane >= planes) {
                badRequests++;
            } else {
                record.inData = &source[((size_t)record.inRect.top * width + record.inRect.left) * planes + record.inLoPlane];
                record.inRowBytes = width * planes;
            }
        }
        if (!Empty(record.outRect)) {
            if (!Inside(record.outRect) || record.outLoPlane < 0 || record.outHiPlane >= planes) {
                badRequests++;
            } else {
                record.outData = &image[((size_t)record.outRect.top * width + record.outRect.left) * planes + record.outLoPlane];
                record.outRowBytes = width * planes;
            }
        }
        if (!Empty(record.maskRect)) {
            maskRequests.push_back(FilterRect(record.maskRect));
            if (!Inside(record.maskRect) || mask.empty()) {
                badRequests++;
            } else {
                record.maskData = &mask[(size_t)record.maskRect.top * width + record.maskRect.left];
                record.maskRowBytes = width;
            }
        }
    }

    /* One run: (parameters,) prepare, start, continue until nothing is asked, finish. */
    int16_t Run(bool withParameters)
    {
        int16_t result;
        source = image;
        continueCalls = 0;
        record.inRect = noArea;
        record.outRect = noArea;
        record.maskRect = noArea;
        if (withParameters && (result = Call(filterSelectorParameters)) != 0)
            return result;
        if ((result = Call(filterSelectorPrepare)) != 0)
            return result;
        if ((result = Call(filterSelectorStart)) != 0)
            return result;
        Deliver();
        while (!AllEmpty()) {
            if (continueCalls++ > 100000)
                return -1;
            if ((result = Call(filterSelectorContinue)) != 0)
                return result;
            Deliver();
        }
        return Call(filterSelectorFinish);
    }

    /* The whole shadow: the first run, then the commands it posted (drop the
       selection, run the filter again through the menu). */
    int16_t Shadow(bool withParameters)
    {
        int16_t result = Run(withParameters);
        if (result != 0)
            return result;
        DropSelection();
        return Run(true);
    }
};

#endif
