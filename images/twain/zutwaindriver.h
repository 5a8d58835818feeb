#pragma once

// The scanner driver operations that the scanning code calls, in the order they are called:
// available, start, start flag, list sources (count, source at, name, free), select a source
// by name, open it; then a new acquisition list, acquire, counts and images, free the list;
// then close the source and stop. On this platform they run over SANE: a source is a SANE
// device, the acquisition shows the program's own scan options dialog, and an image is a
// packed device-independent bitmap (information header, colour table, bottom-up rows) that
// dibToQImage (zutwainlibrary.h) turns into an image. All calls come from the GUI thread.

#include <cstdint>

using ZuTwainHandle = void*;

// Acquisition status values.
constexpr int kTwainAcquireDone = 1000;
constexpr int kTwainAcquireFailed = 1001;
constexpr int kTwainAcquireCancelled = 1002;

// 0 when no scanner access is installed.
int twainDriverAvailable();
// The interface handle; null when the start failed.
ZuTwainHandle twainDriverStart();
// Called once right after a successful start.
int twainDriverSetStartFlag(int p_flag);
// Nonzero while started.
int twainDriverIsStarted();
// Shuts the interface down; sources still open are closed.
void twainDriverStop();

// 0 on failure; else *p_list is a new list of the installed sources.
int twainDriverListSources(ZuTwainHandle* p_list);
// Entries of a source list, acquisitions of an acquisition list; 0 for null.
int twainDriverListCount(ZuTwainHandle p_list);
// The source at p_index (null when out of range); it belongs to the list.
void twainDriverListSourceAt(ZuTwainHandle p_list, int p_index, ZuTwainHandle* p_source);
void twainDriverListFree(ZuTwainHandle p_list);
// The source's name, NUL-terminated, at most p_maximum characters; -1 on failure, else its
// length.
int twainDriverSourceName(ZuTwainHandle p_source, char16_t* p_buffer, int p_maximum);
// A source of that name (the first one found); null when there is none.
ZuTwainHandle twainDriverSelectSourceByName(const char16_t* p_name);
// 0 on failure.
int twainDriverOpenSource(ZuTwainHandle p_source);
void twainDriverCloseSource(ZuTwainHandle p_source);

ZuTwainHandle twainDriverNewAcquisitionList();
// Shows the scan options dialog over the source and scans until the user is done. Images
// are delivered when the result is nonzero and *p_status is kTwainAcquireDone;
// kTwainAcquireCancelled: the user cancelled.
int twainDriverAcquire(ZuTwainHandle p_source,
                       int p_pixelType,
                       int p_maxPages,
                       int p_showDialog,
                       int p_closeAfter,
                       ZuTwainHandle p_acquisitionList,
                       int* p_status);
int twainDriverImageCount(ZuTwainHandle p_acquisitionList, int p_acquisition);
// The bitmap; null when out of range. It belongs to the list.
ZuTwainHandle twainDriverImageAt(ZuTwainHandle p_acquisitionList, int p_acquisition, int p_image);
// Frees the list and, with p_freeImages set, the bitmaps in it.
void twainDriverFreeAcquisitionList(ZuTwainHandle p_acquisitionList, int p_freeImages);

// The bytes of a packed bitmap handle (for dibToQImage); null for a null handle.
const uint8_t* twainDriverBitmapData(ZuTwainHandle p_bitmap, int* p_size);
