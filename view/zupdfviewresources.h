#pragma once

// The style sheets and images of the document view, compiled into its library.
class ZuPDFViewResources {
 public:
  // Registers them (once; needed because the library is static) together with the widgets'.
  static void ensure();
};
