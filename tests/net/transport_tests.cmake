# The transport's own tests (proxy discovery, trust store, stages, downloads).
pellum_add_test(net_transport_unit_tests KIND unit LABELS net
  SOURCES proxy_string_test.cpp proxy_resolver_test.cpp transport_parts_test.cpp linux_trust_store_test.cpp
  LIBS pellum_net)

add_library(pellum_net_transport_rig STATIC transport_rig.cpp)
target_include_directories(pellum_net_transport_rig PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pellum_net_transport_rig PUBLIC pellum_netrig pellum_test_support)

pellum_add_test(net_transport_tests KIND component LABELS net
  SOURCES resilient_request_test.cpp tls_test.cpp
  LIBS pellum_net pellum_net_transport_rig)

pellum_add_test(net_download_tests KIND component LABELS net
  SOURCES stream_download_test.cpp
  LIBS pellum_net pellum_net_transport_rig)

pellum_add_test(net_auto_proxy_tests KIND component LABELS net
  SOURCES auto_proxy_test.cpp
  LIBS pellum_net pellum_net_transport_rig)

# Puts a stand-in for the auto-proxy helper beside itself, so it has a folder of its own.
pellum_add_test(net_auto_proxy_stall_tests KIND component LABELS net OWN_PROGRAM_FOLDER
  SOURCES auto_proxy_stall_test.cpp
  LIBS pellum_platform)

pellum_add_test(net_trust_fallback_tests KIND component LABELS net
  SOURCES trust_fallback_test.cpp
  LIBS pellum_net pellum_net_transport_rig)

# A process of its own: the trust store is read once per process.
pellum_add_test(net_trust_folder_tests KIND component LABELS net
  SOURCES trust_folder_test.cpp
  LIBS pellum_net pellum_net_transport_rig)
