#pragma once

// Whether p_address lies in a scanner driver's code (a SANE library the scanner layer loads):
// those never switch a thread to asynchronous cancellation in this program, see
// zusanethreads.cpp. Linked as objects into every program that scans (target zu_sanethreads).
bool zuIsScannerDriverCode(const void* p_address);
