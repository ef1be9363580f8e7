// JUCE includes libjpeg inside a namespace of its own and names the library's
// `boolean` through that namespace. With Windows headers read first, libjpeg's
// configuration leaves `boolean` to the global one from <rpcndr.h>, so the namespace
// would have none: declare the same type here before the library's header.
#pragma once
typedef unsigned char boolean;
#include_next <jpeglib.h>
