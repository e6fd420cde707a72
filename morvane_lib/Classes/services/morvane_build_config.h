// The build's configuration values, in the form the program stores them.
//
// Each is base64 text of the library's scramble (zqBase64Encode, morvane_data.h), written at
// build time by configgen from the CMake cache variables of cmake/TarvoloBuildConfig.cmake.
// The server address, the store link and the ad-network values are scrambled once:
// zqBase64Decode gives them back. The two stop-switch words are scrambled three times over and
// are used in that form only, since that is how the server sends them.
#pragma once

extern const char kZqConfigServer[];
extern const char kZqStopSwitchKey[];
extern const char kZqStopSwitchRun[];
extern const char kZqStoreUrl[];
extern const char kZqAndroidAdId[];
extern const char kZqAndroidAdSign[];
extern const char kZqIphoneAdId[];
extern const char kZqIphoneAdSign[];
