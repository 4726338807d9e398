// The look of the controls, pixel by pixel where it is fixed: the push
// button's face and border, the default button's double border, and the
// check box's square and cross.
#include <gtest/gtest.h>

#include "display/display.h"
#include "windows.h"

namespace display = platform::display;

namespace {

// Creates a white borderless popup at 0,0 so that its client coordinates match screen coordinates,
// adds buttons to it, and drains the message queue so painting is done. Then it reads single
// screen pixels at fixed offsets of each control and compares them with expected colours.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kDark = 0x808080;

class ControlLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ControlLookParent";
        RegisterClass(&wc);
        // The white background is what the parent shows through where the button leaves its corner
        // out.
        parent = CreateWindow("ControlLookParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
        ASSERT_NE(parent, 0);
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        UnregisterClass("ControlLookParent", 0);
    }
    HWND make(const char* cls, DWORD style, int x, int y, int w, int h)
    {
        HWND hwnd = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, 0, 0, nullptr);
        paint();
        return hwnd;
    }
    void paint()
    {
        UpdateWindow(parent);
        MSG m;
        // Drains every queued message, so any painting still pending is done before pixels are
        // read.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    static uint32_t at(int x, int y)
    {
        // The top byte is masked off so that only the RGB value is compared.
        return display::CapturePixels(display::ScreenRect{x, y, x + 1, y + 1}).at(0) & 0xFFFFFF;
    }
    HWND parent = 0;
};

TEST_F(ControlLook, PushButtonFaceAndBorders)
{
    // The button covers x 10 to 49 and y 10 to 29: its borders sit on those edges, the highlight
    // just inside the top left, and two shadow lines inside the bottom right.
    make("Button", BS_PUSHBUTTON, 10, 10, 40, 20);
    struct Case {
        int x, y;
        uint32_t colour;
        const char* what;
    } cases[] = {
        {10, 10, kWhite, "corner left out"},    {11, 10, kBlack, "top border"},
        {10, 11, kBlack, "left border"},        {49, 20, kBlack, "right border"},
        {20, 29, kBlack, "bottom border"},      {11, 11, kWhite, "highlight"},
        {48, 28, kDark, "shadow"},              {47, 27, kDark, "shadow, second line"},
        {13, 13, kGrey, "face"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.what;

    HWND def = make("Button", BS_DEFPUSHBUTTON, 60, 10, 40, 20);
    EXPECT_EQ(at(61, 11), kBlack) << "second border line";
    EXPECT_EQ(at(62, 12), kWhite) << "highlight inside the double border";
    // BM_SETSTATE draws the default button pressed, with the shadow moved to the top, and
    // BM_GETSTATE then reports BST_PUSHED.
    SendMessage(def, BM_SETSTATE, 1, 0);
    paint();
    EXPECT_EQ(at(62, 12), kDark) << "pressed: the shadow runs along the top";
    EXPECT_EQ(SendMessage(def, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
}

TEST_F(ControlLook, CheckBoxSquareAndCross)
{
    // The check box's square starts at the control's top-left corner; 16,46 is its middle, white
    // while clear and black once checked.
    HWND box = make("Button", BS_AUTOCHECKBOX, 10, 40, 60, 13);
    EXPECT_EQ(at(10, 40), kBlack);
    EXPECT_EQ(at(16, 46), kWhite) << "clear";
    SendMessage(box, BM_SETCHECK, 1, 0);
    paint();
    EXPECT_EQ(at(16, 46), kBlack) << "the cross's middle";
    EXPECT_EQ(at(11, 41), kBlack) << "the cross's corner";
    EXPECT_EQ(at(12, 41), kWhite);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
}

}  // namespace
