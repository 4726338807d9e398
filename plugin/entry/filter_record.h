/*
 * The host filter interface: the record a host hands the filter on every
 * call, and the Handle it uses for movable blocks. Both sides include this
 * file: the module reads and writes the record, the host application fills
 * it and answers the requests the module leaves in it.
 *
 * The record is byte-packed. Pointers take the native width, in the
 * documented order; on a 32-bit build every offset is the documented one,
 * which the static_asserts at the end hold us to. Fields the filter never
 * touches are kept as reserved bytes so that the offsets stay true.
 */
#ifndef UMBRIX_FILTER_RECORD_H
#define UMBRIX_FILTER_RECORD_H

#include <stddef.h>
#include <stdint.h>

/* Selectors of the entry point. */
enum {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* Results toward the host. */
enum {
    noErr = 0,
    userCanceledErr = 1, /* the module has already told the user, or the user cancelled */
    memFullErr = -108,
    filterBadParameters = -30100 /* unrecognised selector */
};

/* A movable block: a master record of the data pointer and the tag "OTOF". */
typedef struct MasterRecord {
    void *data;
    char tag[4];
} MasterRecord;
typedef MasterRecord *Handle;

/* Rectangles: top, left, bottom, right; bottom and right are outside. */
typedef struct FilterRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} FilterRect;

/* A size or position: vertical first, as the host lays it out. */
typedef struct FilterPoint {
    int16_t v;
    int16_t h;
} FilterPoint;

typedef uint8_t (*FilterAbortProc)(void);
typedef void (*FilterProgressProc)(int32_t done, int32_t total);

/* What platformData points at: the host's main window first. */
typedef struct FilterPlatformData {
    int16_t hwnd;
} FilterPlatformData;

#pragma pack(push, 1)
typedef struct FilterRecord {
    uint8_t reserved0[4];
    FilterAbortProc abortProc;
    FilterProgressProc progressProc;
    Handle parameters;
    FilterPoint imageSize;
    int16_t planes;
    FilterRect filterRect;
    uint8_t reserved30[16];
    int32_t bufferSpace;
    FilterRect inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    FilterRect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;
    void *inData;
    int32_t inRowBytes;
    void *outData;
    int32_t outRowBytes;
    uint8_t isFloating;
    uint8_t haveMask;
    uint8_t autoMask;
    FilterRect maskRect;
    void *maskData;
    int32_t maskRowBytes;
    uint8_t backColor[4];
    uint8_t foreColor[4];
    uint8_t reserved117[8];
    int16_t imageMode;
    uint8_t reserved127[8];
    FilterPoint floatCoord;
    FilterPoint wholeSize;
    uint8_t reserved143[40];
    FilterPlatformData *platformData;
    uint8_t reserved187[64];
} FilterRecord;
#pragma pack(pop)

/*
 * The entry point: selector, record (for the about selector the host's about
 * record, which the filter does not read), the host's data slot (a pointer
 * wide value the host keeps between calls and runs, or null) and the 16-bit
 * result the filter writes on every path.
 */
typedef void (*FilterEntryProc)(int16_t selector, FilterRecord *record, intptr_t *data, int16_t *result);

#if UINTPTR_MAX == 0xFFFFFFFFu
#define FILTER_RECORD_OFFSET(field, at) \
    static_assert(offsetof(FilterRecord, field) == (at), #field " must sit at its documented offset")
FILTER_RECORD_OFFSET(abortProc, 4);
FILTER_RECORD_OFFSET(progressProc, 8);
FILTER_RECORD_OFFSET(parameters, 12);
FILTER_RECORD_OFFSET(imageSize, 16);
FILTER_RECORD_OFFSET(planes, 20);
FILTER_RECORD_OFFSET(filterRect, 22);
FILTER_RECORD_OFFSET(bufferSpace, 46);
FILTER_RECORD_OFFSET(inRect, 50);
FILTER_RECORD_OFFSET(inLoPlane, 58);
FILTER_RECORD_OFFSET(inHiPlane, 60);
FILTER_RECORD_OFFSET(outRect, 62);
FILTER_RECORD_OFFSET(outLoPlane, 70);
FILTER_RECORD_OFFSET(outHiPlane, 72);
FILTER_RECORD_OFFSET(inData, 74);
FILTER_RECORD_OFFSET(inRowBytes, 78);
FILTER_RECORD_OFFSET(outData, 82);
FILTER_RECORD_OFFSET(outRowBytes, 86);
FILTER_RECORD_OFFSET(isFloating, 90);
FILTER_RECORD_OFFSET(haveMask, 91);
FILTER_RECORD_OFFSET(autoMask, 92);
FILTER_RECORD_OFFSET(maskRect, 93);
FILTER_RECORD_OFFSET(maskData, 101);
FILTER_RECORD_OFFSET(maskRowBytes, 105);
FILTER_RECORD_OFFSET(backColor, 109);
FILTER_RECORD_OFFSET(foreColor, 113);
FILTER_RECORD_OFFSET(imageMode, 125);
FILTER_RECORD_OFFSET(floatCoord, 135);
FILTER_RECORD_OFFSET(wholeSize, 139);
FILTER_RECORD_OFFSET(platformData, 183);
#undef FILTER_RECORD_OFFSET
#endif

#endif
