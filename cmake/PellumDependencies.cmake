# Every third-party library of the stack, found once for the whole tree.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets WebEngineWidgets WebChannel)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)

# libpacparser ships no pkg-config file.
find_library(PACPARSER_LIBRARY NAMES pacparser REQUIRED)
find_path(PACPARSER_INCLUDE_DIR NAMES pacparser.h REQUIRED)
add_library(pellum_pacparser INTERFACE)
target_link_libraries(pellum_pacparser INTERFACE ${PACPARSER_LIBRARY})
target_include_directories(pellum_pacparser SYSTEM INTERFACE ${PACPARSER_INCLUDE_DIR})

# Only the tests (and the benchmarks and runners built on their fakes) need these.
if(PELLUM_TESTS)
  find_package(GTest REQUIRED)
  find_path(HTTPLIB_INCLUDE_DIR NAMES httplib.h REQUIRED)
  add_library(pellum_httplib INTERFACE)
  target_include_directories(pellum_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
  # Debian ships cpp-httplib split: the header declares, libcpp-httplib defines.
  find_library(HTTPLIB_LIBRARY NAMES cpp-httplib REQUIRED)
  target_link_libraries(pellum_httplib INTERFACE ${HTTPLIB_LIBRARY} OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
  target_compile_definitions(pellum_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
  find_library(HPDF_LIBRARY NAMES hpdf REQUIRED)
  find_path(HPDF_INCLUDE_DIR NAMES hpdf.h REQUIRED)
  add_library(pellum_hpdf INTERFACE)
  target_link_libraries(pellum_hpdf INTERFACE ${HPDF_LIBRARY})
  target_include_directories(pellum_hpdf SYSTEM INTERFACE ${HPDF_INCLUDE_DIR})
endif()
