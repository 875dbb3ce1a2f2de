# The stored-form tests decode the files with their own AES / PBKDF2 / Base64 over OpenSSL.
find_package(OpenSSL REQUIRED)
target_link_libraries(test_progression PRIVATE OpenSSL::Crypto)
