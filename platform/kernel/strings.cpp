/*
 * The string helpers: wsprintf and wvsprintf, and the lstr family.
 *
 * wsprintf knows the conversions d i u x X c s, the flags '-' (left
 * align), '0' (pad with zeros) and '#' (0x before hex), a width, a precision
 * ('.n': least digits, or most characters of a string) and the size prefix
 * 'l'. Without 'l' an integer is the 16-bit int of its time; with it, 32
 * bits. Output stops at 1024 bytes with the terminator, as published; a
 * conversion it does not know is copied as it stands.
 *
 * lstrcmp orders as a dictionary does: letters by letter first, and where two
 * texts differ only in case, lower case first; lstrcmpi ignores case.
 * Null pointers are taken as empty texts and answered without a fault.
 */
#include <cstring>

#include "winkernel.h"

namespace {

constexpr int kOutputLimit = 1024;  // bytes, terminator included

struct Output {
    char* at;
    int count;
    void put(char c)
    {
        if (count < kOutputLimit - 1)
            at[count++] = c;
    }
    void pad(char c, int n)
    {
        while (n-- > 0)
            put(c);
    }
};

struct Conversion {
    bool left = false, zero = false, alternate = false, isLong = false;
    int width = 0, precision = -1;
};

void putNumber(Output& out, const Conversion& conv, bool negative, uint32_t magnitude, int base, bool upper)
{
    char digits[16];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    if (conv.precision == 0 && n == 1 && digits[0] == '0')
        n = 0;
    int zeros = conv.precision > n ? conv.precision - n : 0;
    const char* prefix = negative ? "-" : (conv.alternate && base == 16) ? (upper ? "0X" : "0x") : "";
    int prefixLength = static_cast<int>(std::strlen(prefix));
    int length = prefixLength + zeros + n;
    int fill = conv.width > length ? conv.width - length : 0;
    bool zeroFill = conv.zero && !conv.left && conv.precision < 0;
    if (!conv.left && !zeroFill)
        out.pad(' ', fill);
    for (int i = 0; i < prefixLength; ++i)
        out.put(prefix[i]);
    if (zeroFill)
        out.pad('0', fill);
    out.pad('0', zeros);
    while (n)
        out.put(digits[--n]);
    if (conv.left)
        out.pad(' ', fill);
}

void putText(Output& out, const Conversion& conv, const char* text, int length)
{
    if (conv.precision >= 0 && length > conv.precision)
        length = conv.precision;
    int fill = conv.width > length ? conv.width - length : 0;
    if (!conv.left)
        out.pad(conv.zero ? '0' : ' ', fill);
    for (int i = 0; i < length; ++i)
        out.put(text[i]);
    if (conv.left)
        out.pad(' ', fill);
}

int lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

const char* orEmpty(LPCSTR s) { return s ? s : ""; }

}  // namespace

int WINAPI wvsprintf(LPSTR output, LPCSTR format, va_list arguments)
{
    if (!output)
        return 0;
    Output out{output, 0};
    const char* f = orEmpty(format);
    while (*f) {
        if (*f != '%') {
            out.put(*f++);
            continue;
        }
        const char* start = f++;
        Conversion conv;
        for (;; ++f) {
            if (*f == '-')
                conv.left = true;
            else if (*f == '0')
                conv.zero = true;
            else if (*f == '#')
                conv.alternate = true;
            else
                break;
        }
        while (*f >= '0' && *f <= '9' && conv.width < 10000)
            conv.width = conv.width * 10 + (*f++ - '0');
        while (*f >= '0' && *f <= '9')
            ++f;
        if (*f == '.') {
            conv.precision = 0;
            ++f;
            while (*f >= '0' && *f <= '9' && conv.precision < 10000)
                conv.precision = conv.precision * 10 + (*f++ - '0');
            while (*f >= '0' && *f <= '9')
                ++f;
        }
        if (*f == 'l' || *f == 'L') {
            conv.isLong = true;
            ++f;
        } else if (*f == 'h') {
            ++f;
        }
        switch (*f) {
        case 'd':
        case 'i': {
            int value = va_arg(arguments, int);
            int32_t v = conv.isLong ? static_cast<int32_t>(value) : static_cast<int16_t>(value);
            uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
            putNumber(out, conv, v < 0, magnitude, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned value = va_arg(arguments, unsigned);
            uint32_t v = conv.isLong ? static_cast<uint32_t>(value) : static_cast<uint16_t>(value);
            putNumber(out, conv, false, v, *f == 'u' ? 10 : 16, *f == 'X');
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(arguments, int));
            putText(out, conv, &c, 1);
            break;
        }
        case 's': {
            const char* s = va_arg(arguments, const char*);
            if (!s)
                s = "(null)";
            int length = 0;
            while (s[length] && (conv.precision < 0 || length < conv.precision))
                ++length;
            putText(out, conv, s, length);
            break;
        }
        case '%':
            out.put('%');
            break;
        default:
            // Not a conversion: the text stands as written.
            while (start < f)
                out.put(*start++);
            if (*f)
                out.put(*f);
            else
                --f;
            break;
        }
        ++f;
    }
    output[out.count] = '\0';
    return out.count;
}

int wsprintf(LPSTR output, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int n = wvsprintf(output, format, arguments);
    va_end(arguments);
    return n;
}

LPSTR WINAPI lstrcpy(LPSTR destination, LPCSTR source)
{
    if (!destination)
        return nullptr;
    return std::strcpy(destination, orEmpty(source));
}

LPSTR WINAPI lstrcpyn(LPSTR destination, LPCSTR source, int size)
{
    if (!destination || size <= 0)
        return destination;
    const char* s = orEmpty(source);
    int i = 0;
    for (; i < size - 1 && s[i]; ++i)
        destination[i] = s[i];
    destination[i] = '\0';
    return destination;
}

LPSTR WINAPI lstrcat(LPSTR destination, LPCSTR source)
{
    if (!destination)
        return nullptr;
    return std::strcat(destination, orEmpty(source));
}

int WINAPI lstrlen(LPCSTR string) { return static_cast<int>(std::strlen(orEmpty(string))); }

int WINAPI lstrcmpi(LPCSTR a, LPCSTR b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(orEmpty(a));
    const unsigned char* y = reinterpret_cast<const unsigned char*>(orEmpty(b));
    for (;; ++x, ++y) {
        int d = lowerAscii(*x) - lowerAscii(*y);
        if (d)
            return d < 0 ? -1 : 1;
        if (!*x)
            return 0;
    }
}

int WINAPI lstrcmp(LPCSTR a, LPCSTR b)
{
    int byLetter = lstrcmpi(a, b);
    if (byLetter)
        return byLetter;
    const unsigned char* x = reinterpret_cast<const unsigned char*>(orEmpty(a));
    const unsigned char* y = reinterpret_cast<const unsigned char*>(orEmpty(b));
    for (; *x; ++x, ++y) {
        if (*x != *y)
            return (*x >= 'a' && *x <= 'z') ? -1 : 1;  // lower case first
    }
    return 0;
}
