# The build's configuration values: the configuration server's address, the stop-switch words
# it shares with that server, and the game's store link and ad-network identifiers. They are
# cache variables, so a maker sets them per build (-DTARVOLO_CONFIG_SERVER_URL=...); the
# program holds them only scrambled (configgen), never as plain text.
set(TARVOLO_CONFIG_SERVER_URL "http://127.0.0.1:8642/config" CACHE STRING
    "Configuration server the game posts to (run time: TARVOLO_CONFIG_SERVER overrides it)")
set(TARVOLO_STOP_SWITCH_KEY "tarvolo:configuration-check" CACHE STRING
    "Stop-switch word: the reply key the server sends it under (three times scrambled)")
set(TARVOLO_STOP_SWITCH_RUN "tarvolo-licence-valid" CACHE STRING
    "Stop-switch word: the value that lets the game run (any other value ends it)")
set(TARVOLO_STORE_URL "https://play.google.com/store/apps/details?id=org.tarvolo.game" CACHE STRING
    "The game's page in the Android app store (sharing and the rate prompt)")
set(TARVOLO_ANDROID_AD_ID "5f3a9c0e7b2d4e1a8c6f0b93" CACHE STRING "Ad network application id, Android")
set(TARVOLO_ANDROID_AD_SIGN "0d8e4b7c1a9f3e6d2c5b8a7f4e1d0c9b3a6f2e5d" CACHE STRING
    "Ad network application signature, Android")
set(TARVOLO_IPHONE_AD_ID "6a1c8e3f0b7d2a9c4e5f1b08" CACHE STRING "Ad network application id, iPhone")
set(TARVOLO_IPHONE_AD_SIGN "9c2f5a8e1d4b7c0f3a6e9d2c5b8f1e4a7d0c3b6e" CACHE STRING
    "Ad network application signature, iPhone")

# A reply line is split at its first "=", so the scrambled key must carry no base64 padding:
# each of the three encodings must take a multiple of 3 bytes, hence a word of 27n bytes.
string(LENGTH "${TARVOLO_STOP_SWITCH_KEY}" stop_key_length)
math(EXPR stop_key_rest "${stop_key_length} % 27")
if(stop_key_length EQUAL 0 OR NOT stop_key_rest EQUAL 0)
    message(FATAL_ERROR "TARVOLO_STOP_SWITCH_KEY must be 27, 54, 81 ... bytes long "
                        "(it is ${stop_key_length}): its scrambled form is a reply key")
endif()

tarvolo_host_tool(configgen)

# "<symbol> <scramble rounds> <value>" lines; file(CONFIGURE) rewrites the file only when a
# value changed, so the generated source is rebuilt exactly then.
set(TARVOLO_BUILD_CONFIG_VALUES ${CMAKE_BINARY_DIR}/generated/build_config_values.txt)
file(CONFIGURE OUTPUT ${TARVOLO_BUILD_CONFIG_VALUES} CONTENT "\
kZqConfigServer 1 ${TARVOLO_CONFIG_SERVER_URL}
kZqStopSwitchKey 3 ${TARVOLO_STOP_SWITCH_KEY}
kZqStopSwitchRun 3 ${TARVOLO_STOP_SWITCH_RUN}
kZqStoreUrl 1 ${TARVOLO_STORE_URL}
kZqAndroidAdId 1 ${TARVOLO_ANDROID_AD_ID}
kZqAndroidAdSign 1 ${TARVOLO_ANDROID_AD_SIGN}
kZqIphoneAdId 1 ${TARVOLO_IPHONE_AD_ID}
kZqIphoneAdSign 1 ${TARVOLO_IPHONE_AD_SIGN}
" @ONLY)

set(TARVOLO_BUILD_CONFIG_SOURCE ${CMAKE_BINARY_DIR}/generated/morvane_build_config.cpp)
add_custom_command(OUTPUT ${TARVOLO_BUILD_CONFIG_SOURCE}
    COMMAND configgen ${TARVOLO_BUILD_CONFIG_VALUES} ${TARVOLO_BUILD_CONFIG_SOURCE}
    DEPENDS configgen ${TARVOLO_BUILD_CONFIG_VALUES}
    COMMENT "Scrambling the build's configuration values"
    VERBATIM)
add_custom_target(tarvolo_build_config DEPENDS ${TARVOLO_BUILD_CONFIG_SOURCE})
add_dependencies(tarvolo_morvane tarvolo_build_config)
target_sources(tarvolo_morvane PRIVATE ${TARVOLO_BUILD_CONFIG_SOURCE})
