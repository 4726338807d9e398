/*
 * dlgview: shows one dialog of a module the way the platform draws it and
 * saves a screenshot of it.
 *
 *   dlgview [--root DIR] MODULE DIALOG OUT.png
 *
 * MODULE is a DOS path on drive C: (C:\PLUGINS\UMBRIX.8BF; --root names
 * the drive's folder) or a host path. DIALOG is the dialog's resource name,
 * or #n for a number. The module is not loaded: its resources are read
 * from the file, so no code of it runs, and a control of a class the module
 * would register itself shows as a grey box labelled with the class name
 * and the control's text. Exit status 0 when the picture was written, 1
 * when the module, the dialog or the picture could not be had, 2 for bad
 * usage.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "display/display.h"
#include "kernel/dialog_template.h"
#include "kernel/drive.h"
#include "kernel/resource_directory.h"
#include "user/dialog.h"
#include "windows.h"

namespace {

constexpr int kMargin = 8;  // screen pixels around the dialog

int usage()
{
    std::fprintf(stderr,
                 "usage: dlgview [--root DIR] MODULE DIALOG OUT.png\n"
                 "  MODULE   a DOS path on drive C: (C:\\PLUGINS\\UMBRIX.8BF) or a host path\n"
                 "  DIALOG   the dialog's resource name, or #n for a number\n"
                 "  OUT.png  where the screenshot goes\n"
                 "  --root   the folder that is drive C:\n");
    return 2;
}

bool isDosPath(const std::string& path)
{
    return (path.size() >= 2 && path[1] == ':') || path.find('\\') != std::string::npos;
}

void pumpMessages()
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string root;
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            root = argv[++i];
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return usage();
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 3)
        return usage();
    const std::string& module = args[0];
    const std::string& dialogName = args[1];
    const std::string& out = args[2];

    std::string hostPath = module;
    if (isDosPath(module)) {
        if (!root.empty())
            platform::SetDriveRoot(root);
        if (!platform::MapDosPath(module.c_str(), &hostPath)) {
            std::fprintf(stderr, "dlgview: %s is not a path on drive C:\n", module.c_str());
            return 1;
        }
    }
    platform::ResourceDirectory directory;
    if (!platform::ReadResourceDirectory(hostPath, &directory)) {
        std::fprintf(stderr, "dlgview: %s: no readable module with resources\n", module.c_str());
        return 1;
    }
    const platform::ResourceEntry* entry =
        directory.Find(platform::ResourceId::Number(5 /* RT_DIALOG */), platform::ResourceId::Name(dialogName));
    platform::DialogTemplate tpl;
    if (!entry || !platform::ParseDialogTemplate(directory.Data(*entry), entry->size, &tpl)) {
        std::fprintf(stderr, "dlgview: %s has no dialog %s\n", module.c_str(), dialogName.c_str());
        return 1;
    }

    tpl.style &= ~static_cast<DWORD>(DS_ABSALIGN);
    HWND dialog = platform::user::createDialogFromTemplate(tpl, 0, 0, nullptr, 0, true);
    if (!dialog) {
        std::fprintf(stderr, "dlgview: the dialog %s could not be made\n", dialogName.c_str());
        return 1;
    }
    RECT r;
    GetWindowRect(dialog, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    platform::display::ConfigureScreen(width + 2 * kMargin, height + 2 * kMargin);
    SetWindowPos(dialog, 0, kMargin, kMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    pumpMessages();

    GetWindowRect(dialog, &r);
    platform::display::ScreenRect area{r.left, r.top, r.right, r.bottom};
    std::string error;
    if (!platform::display::SaveScreenshot(out, area, &error)) {
        std::fprintf(stderr, "dlgview: %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    DestroyWindow(dialog);
    return 0;
}
