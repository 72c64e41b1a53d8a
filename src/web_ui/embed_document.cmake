# Writes INPUT as a byte array into the C++ source OUTPUT. Bytes rather than a
# string literal: no delimiter can clash with the document and no compiler
# limit on literal length applies.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# CMake's regular expressions know no {n}: spell out one line of 24 bytes.
string(REPEAT "'\\\\x[0-9a-f][0-9a-f]'," 24 line_of_bytes)
string(REGEX REPLACE "(${line_of_bytes})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from index.html at build time; edit that file instead.\n"
  "#include <cstddef>\n\n"
  "namespace web_ui::detail {\n"
  "extern const char front_end_document_bytes[];\n"
  "extern const std::size_t front_end_document_size;\n"
  "const char front_end_document_bytes[] = {\n${bytes}\n'\\0'};\n"
  "const std::size_t front_end_document_size = ${byte_count};\n"
  "}  // namespace web_ui::detail\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
