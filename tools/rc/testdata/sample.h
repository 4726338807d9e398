/* Ids shared by the sample script and its code. */
#ifndef SAMPLE_H
#define SAMPLE_H
#define IDC_NAME 1003
#define IDC_LIST 1000
#define IDS_FIRST 17000
#define BANNER 100
typedef int NotForResources;  /* C declarations in a header mean nothing to rc */
#endif
