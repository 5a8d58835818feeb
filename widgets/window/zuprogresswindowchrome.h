#pragma once

// Makes the progress windows of the application shell title-bar windows of our own.
namespace ZuProgressWindowChrome {
void install();
}
