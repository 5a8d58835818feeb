// The SANE library loaded when the scanner layer first calls it, not with the program: most
// starts never scan, and the library with its drivers' dependencies costs start-up time. The
// functions below stand in for the library's own, under their names, and forward to it.
// Without the library every call fails as if no scanner were there.

#include <dlfcn.h>
#include <sane/sane.h>

#include <mutex>

namespace {

// Keeps a table of pointers to the scanner library's functions and offers functions of the same
// names that call through it. Whichever of them is called first triggers the loading; later calls
// just read the table. The table is filled completely or stays null, yet each function tests its
// own pointer and picks its own answer for the null case: an error status, a null pointer, a fixed
// text or no action.
struct SaneFunctions {
  // decltype takes the signature from the SANE header without calling anything, so the pointer
  // types follow the header.
  decltype(&sane_init) init = nullptr;
  decltype(&sane_exit) exit = nullptr;
  decltype(&sane_get_devices) getDevices = nullptr;
  decltype(&sane_open) open = nullptr;
  decltype(&sane_close) close = nullptr;
  decltype(&sane_get_option_descriptor) getOptionDescriptor = nullptr;
  decltype(&sane_control_option) controlOption = nullptr;
  decltype(&sane_get_parameters) getParameters = nullptr;
  decltype(&sane_start) start = nullptr;
  decltype(&sane_read) read = nullptr;
  decltype(&sane_cancel) cancel = nullptr;
  decltype(&sane_set_io_mode) setIoMode = nullptr;
  decltype(&sane_get_select_fd) getSelectFd = nullptr;
  decltype(&sane_strstatus) strstatus = nullptr;
};

// T is deduced from the field, which gives the cast its type. A lookup through a dlopen handle
// searches that library and its dependencies, so "sane_init" finds the library's function and not
// the one defined below.
template <typename T>
bool resolve(void* p_library, const char* p_name, T* p_function) {
  *p_function = reinterpret_cast<T>(dlsym(p_library, p_name));
  return *p_function != nullptr;
}

// The library's functions, all of them or none; loaded once and kept to the end.
const SaneFunctions& sane() {
  static SaneFunctions functions;
  static std::once_flag once;
  // Threads arriving during the load wait here until the table is final. A failed load also
  // returns normally and so counts as done: it is not tried again while the program runs.
  std::call_once(once, [] {
    // RTLD_NOW resolves the library's undefined functions now, so one that is missing shows as a
    // null handle here and not in the middle of a scan. RTLD_LOCAL keeps its names from serving
    // objects loaded later.
    void* library = dlopen("libsane.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
      return;
    SaneFunctions f;
    // Filled in a local table first: if the last of the fourteen names is missing, the thirteen
    // pointers already found are dropped with it.
    const bool all =
        resolve(library, "sane_init", &f.init) && resolve(library, "sane_exit", &f.exit) &&
        resolve(library, "sane_get_devices", &f.getDevices) &&
        resolve(library, "sane_open", &f.open) && resolve(library, "sane_close", &f.close) &&
        resolve(library, "sane_get_option_descriptor", &f.getOptionDescriptor) &&
        resolve(library, "sane_control_option", &f.controlOption) &&
        resolve(library, "sane_get_parameters", &f.getParameters) &&
        resolve(library, "sane_start", &f.start) && resolve(library, "sane_read", &f.read) &&
        resolve(library, "sane_cancel", &f.cancel) &&
        resolve(library, "sane_set_io_mode", &f.setIoMode) &&
        resolve(library, "sane_get_select_fd", &f.getSelectFd) &&
        resolve(library, "sane_strstatus", &f.strstatus);
    // On success the handle is deliberately not closed, as the pointers are valid only while the
    // library stays loaded.
    if (all)
      functions = f;
    else
      dlclose(library);
  });
  return functions;
}

}  // namespace

extern "C" {

// C linkage gives these functions the plain names that callers compiled against the SANE header
// link to. Without the library version_code is left unwritten.
SANE_Status sane_init(SANE_Int* version_code, SANE_Auth_Callback authorize) {
  // Only a started library is used further: the other calls follow a good start.
  const SaneFunctions& f = sane();
  return f.init ? f.init(version_code, authorize) : SANE_STATUS_IO_ERROR;
}

void sane_exit(void) {
  if (sane().exit)
    sane().exit();
}

// On the error status device_list is not touched, so callers must check the status before reading
// it.
SANE_Status sane_get_devices(const SANE_Device*** device_list, SANE_Bool local_only) {
  const SaneFunctions& f = sane();
  return f.getDevices ? f.getDevices(device_list, local_only) : SANE_STATUS_IO_ERROR;
}

SANE_Status sane_open(SANE_String_Const devicename, SANE_Handle* handle) {
  const SaneFunctions& f = sane();
  return f.open ? f.open(devicename, handle) : SANE_STATUS_IO_ERROR;
}

void sane_close(SANE_Handle handle) {
  if (sane().close)
    sane().close(handle);
}

// Null is also SANE's answer for an option number that does not exist, so callers need no extra
// case.
const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle handle, SANE_Int option) {
  const SaneFunctions& f = sane();
  return f.getOptionDescriptor ? f.getOptionDescriptor(handle, option) : nullptr;
}

SANE_Status sane_control_option(SANE_Handle handle,
                                SANE_Int option,
                                SANE_Action action,
                                void* value,
                                SANE_Int* info) {
  const SaneFunctions& f = sane();
  return f.controlOption ? f.controlOption(handle, option, action, value, info)
                         : SANE_STATUS_IO_ERROR;
}

SANE_Status sane_get_parameters(SANE_Handle handle, SANE_Parameters* params) {
  const SaneFunctions& f = sane();
  return f.getParameters ? f.getParameters(handle, params) : SANE_STATUS_IO_ERROR;
}

SANE_Status sane_start(SANE_Handle handle) {
  const SaneFunctions& f = sane();
  return f.start ? f.start(handle) : SANE_STATUS_IO_ERROR;
}

SANE_Status sane_read(SANE_Handle handle, SANE_Byte* data, SANE_Int max_length, SANE_Int* length) {
  const SaneFunctions& f = sane();
  // The count is set to zero so that a caller adding up lengths does not use an unset value. A
  // null length is accepted on this path; otherwise it is passed on as it is.
  if (!f.read) {
    if (length)
      *length = 0;
    return SANE_STATUS_IO_ERROR;
  }
  return f.read(handle, data, max_length, length);
}

void sane_cancel(SANE_Handle handle) {
  if (sane().cancel)
    sane().cancel(handle);
}

// Unsupported is the status SANE has for a driver without this mode, so a caller can stay with
// blocking reads; sane_get_select_fd answers likewise.
SANE_Status sane_set_io_mode(SANE_Handle handle, SANE_Bool non_blocking) {
  const SaneFunctions& f = sane();
  return f.setIoMode ? f.setIoMode(handle, non_blocking) : SANE_STATUS_UNSUPPORTED;
}

SANE_Status sane_get_select_fd(SANE_Handle handle, SANE_Int* fd) {
  const SaneFunctions& f = sane();
  return f.getSelectFd ? f.getSelectFd(handle, fd) : SANE_STATUS_UNSUPPORTED;
}

// The fallback is a string literal, so it stays valid and needs no freeing. It is the same for
// every status.
SANE_String_Const sane_strstatus(SANE_Status status) {
  const SaneFunctions& f = sane();
  return f.strstatus ? f.strstatus(status) : "Error during device I/O";
}

}  // extern "C"
