#pragma once
// The sample deployment's key material, the same bytes on every call: the sample CA and the TLS
// certificate for 127.0.0.1 it signs (clients trust the CA through an extra CA file, with certificate
// and host checks on), and the RSA key pair of the account scheme (the server decrypts the mask data
// with the private half; the client encrypts with the public half, kept as a text resource in the
// platform's XML key form). Sample keys only: they are derived from fixed seeds, so they are public.
#include <string>

// Writes "ca.pem" (the sample CA), "server.pem" (the certificate for IP 127.0.0.1 signed by the CA)
// and "server.key" (its private key, readable by the owner only) into dir, creating dir when missing.
bool WriteSampleCertificates(const std::string& dir);

// Writes "account.key" (the RSA private key, PEM, readable by the owner only) and "account-public.xml"
// (the public key as an "RSAKeyValue" document) into dir, creating dir when missing.
bool WriteSampleAccountKey(const std::string& dir);

// The public half of the account key as the client holds it: "<RSAKeyValue><Modulus>...</Modulus>
// <Exponent>...</Exponent></RSAKeyValue>" (without line breaks), each number the Base64 of its
// big-endian bytes.
std::string SampleAccountPublicKeyXml();

// The file names the writers use, for the server and the generator.
inline constexpr const char* kSampleCaFile = "ca.pem";
inline constexpr const char* kSampleServerCertFile = "server.pem";
inline constexpr const char* kSampleServerKeyFile = "server.key";
inline constexpr const char* kSampleAccountKeyFile = "account.key";
inline constexpr const char* kSampleAccountPublicKeyFile = "account-public.xml";
