/* Control ids of the sample dialog, shared by its script and the tests. */
#define IDC_NAME 300
#define IDC_NUMBER 301
#define IDC_RED 400
#define IDC_GREEN 401
#define IDC_BLUE 402
#define IDC_PLAIN_RADIO 403
#define IDC_CHECK 500
#define IDC_AUTOCHECK 501
#define IDC_LIST 1000
#define IDC_BANNER 100
#define IDC_SWATCH 600
#define IDC_FRAME 102
#define IDC_NOTE 103
#define IDC_DIMMED 104
#define IDC_THUMB 105
#define IDC_NESTED 106
