/*
 * Handles the commands through which the interface reaches the desktop: choosing a folder, opening
 * a file or an address, showing files in the file browser, opening a second window and obtaining a
 * file's address. Handlers check their paths, addresses and labels first and throw CommandError on
 * a refusal; the work then goes to GIO or to the host's shell. Two environment variables let tests
 * replace the folder dialog and the launches.
 */
#include "ouvreur.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "lib/chemin_sans_nul.hpp"
#include "lib/commande.hpp"
#include "vault/hote.hpp"

namespace orbilane {

namespace {

std::string minuscules(std::string s) {
  // The character is taken as unsigned because std::tolower is undefined for negative values,
  // which bytes above 0x7F become where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// True means the line was diverted to the test file and the caller must return without acting. An
// unset or empty variable gives false, and the real action goes ahead.
bool journalDEssai(const std::string& ligne) {
  const char* fichier = std::getenv("ORBILANE_OUVREUR_ESSAI");
  if (fichier == nullptr || *fichier == '\0') return false;
  std::ofstream(fichier, std::ios::app) << ligne << '\n';
  return true;
}

std::string uriDe(const std::filesystem::path& chemin) {
  char* uri = g_filename_to_uri(chemin.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  return out;
}

std::filesystem::path cheminAbsolu(const std::string& texte) {
  // Comes before any use of the path: uriDe hands it over as a C string, which would end at the
  // first NUL and name another file than the one checked.
  refuserCaractereNul(texte);
  std::filesystem::path p(texte);
  if (!p.is_absolute()) throw CommandError(formatText("chemin absolu attendu : {}", {texte}));
  return p;
}

}  // namespace

bool adresseOuvrable(const std::string& url) {
  const auto deuxPoints = url.find(':');
  if (deuxPoints == std::string::npos || deuxPoints == 0) return false;
  const std::string schema = minuscules(url.substr(0, deuxPoints));
  if (schema == "http" || schema == "https")
    return url.compare(deuxPoints, 3, "://") == 0 && url.size() > deuxPoints + 3;
  return schema == "mailto" || schema == "tel";
}

void lancerAdresse(const std::string& uri) {
  if (journalDEssai("ouvrir " + uri)) return;
  GError* erreur = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &erreur)) {
    // The message belongs to the GError, so it is copied before g_clear_error frees it.
    std::string texte = erreur ? erreur->message : "ouverture impossible";
    g_clear_error(&erreur);
    throw CommandError(texte);
  }
}

// Asks the file manager over the session bus to select the items, and opens a folder instead when
// there is no bus or no reply. An empty list does nothing, which also keeps the front() call at
// the end valid.
void revelerDansLeNavigateur(const std::vector<std::filesystem::path>& chemins) {
  if (chemins.empty()) return;
  std::string ligne = "reveler";
  for (const auto& c : chemins) ligne += " " + uriDe(c);
  if (journalDEssai(ligne)) return;
  GError* erreur = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &erreur);
  bool montre = false;
  if (bus) {
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    // The "s" format copies the text, so the temporary string from uriDe may end with the
    // statement. g_variant_new then consumes the builder, and the D-Bus call takes over the
    // floating value, so neither is released here.
    for (const auto& c : chemins) g_variant_builder_add(&uris, "s", uriDe(c).c_str());
    // Waits at most 3000 milliseconds, blocking the calling thread meanwhile. No error is
    // collected: a failure or a timeout shows as a null reply and leads to the fallback.
    GVariant* reponse = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr,
        nullptr);
    if (reponse) {
      montre = true;
      g_variant_unref(reponse);
    }
    g_object_unref(bus);
  }
  g_clear_error(&erreur);
  // The fallback opens a single folder, the parent of the first path, even when the paths come
  // from several folders.
  if (!montre) lancerAdresse(uriDe(chemins.front().parent_path()));
}

void registerServiceCommands(Host& host) {
  // Answers through done instead of a return value, because the dialog's choice comes back in a
  // callback. The result is JSON text: a quoted path, or null when nothing was chosen.
  host.registry.add({"choisir_dossier",
                     ExecClass::InterfaceThread,
                     {{"titre", ArgType::Text, true}},
                     nullptr,
                     [](const Args& a, Host& h, std::function<void(Outcome)> done) {
                       // The test answer: a path, or empty for a cancelled dialog.
                       if (const char* essai = std::getenv("ORBILANE_DOSSIER_ESSAI")) {
                         done(Outcome::success(*essai ? Json(essai).dump() : "null"));
                         return;
                       }
                       if (h.shell == nullptr) throw CommandError("choix de dossier indisponible");
                       // The callback holds its own copy of done, so it can still answer if the
                       // choice arrives after this handler has returned.
                       h.shell->choisirDossier(a.optionalText("titre").value_or("Choisir un dossier"),
                                               [done](std::optional<std::string> choix) {
                                                 done(Outcome::success(choix ? Json(*choix).dump() : "null"));
                                               });
                     }});

  host.registry.add(
      {"ouvrir_chemin", ExecClass::InterfaceThread, {{"chemin", ArgType::Text}}, [](const Args& a, Host& h) {
         const auto chemin = cheminAbsolu(a.text("chemin"));
         // The right to open is checked on the path itself, before it is turned into a URI and
         // given to another application.
         if (!h.droitsOuverture.permet(chemin))
           throw CommandError(formatText("ouverture refusée hors du coffre : {}", {chemin.string()}));
         lancerAdresse(uriDe(chemin));
         return Reply::null();
       }});

  host.registry.add(
      {"ouvrir_url", ExecClass::InterfaceThread, {{"url", ArgType::Text}}, [](const Args& a, Host&) {
         const auto url = a.text("url");
         // Without this check any scheme would reach the system's default handler, file addresses
         // included, and the rule applied by ouvrir_chemin could be bypassed.
         if (!adresseOuvrable(url)) throw CommandError(formatText("adresse refusée : {}", {url}));
         lancerAdresse(url);
         return Reply::null();
       }});

  host.registry.add({"reveler_chemins",
                     ExecClass::InterfaceThread,
                     {{"chemins", ArgType::TextList}},
                     [](const Args& a, Host& h) {
                       // The whole list is checked before anything is shown: one relative or
                       // refused path stops the command, and none of the others is revealed.
                       std::vector<std::filesystem::path> chemins;
                       for (const auto& texte : a.textList("chemins")) {
                         auto chemin = cheminAbsolu(texte);
                         if (!h.droitsOuverture.permet(chemin))
                           throw CommandError(formatText("ouverture refusée hors du coffre : {}", {texte}));
                         chemins.push_back(std::move(chemin));
                       }
                       revelerDansLeNavigateur(chemins);
                       return Reply::null();
                     }});

  host.registry.add({"ouvrir_fenetre",
                     ExecClass::InterfaceThread,
                     {{"label", ArgType::Text}, {"url", ArgType::Text}, {"titre", ArgType::Text}},
                     [](const Args& a, Host& h) {
                       const auto label = a.text("label");
                       const auto url = a.text("url");
                       // "fenetre-" is 8 characters long, so at least one more is required:
                       // "fenetre-2" passes, "fenetre-" and "fenetre-a b" do not.
                       const bool labelValide = label.rfind("fenetre-", 0) == 0 && label.size() > 8 &&
                                                std::all_of(label.begin(), label.end(), [](unsigned char c) {
                                                  return std::isalnum(c) || c == '-' || c == '_';
                                                });
                       if (!labelValide) throw CommandError(formatText("fenêtre refusée : {}", {label}));
                       // Only addresses inside the application: "/route…", never
                       // another origin ("//host", "\\host") or a scheme.
                       const bool urlValide =
                           url.size() >= 1 && url[0] == '/' && url.rfind("//", 0) != 0 &&
                           url.find('\\') == std::string::npos &&
                           std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20; });
                       // Control characters are refused as well because web views drop tabs and
                       // line breaks when reading an address: a slash, a tab and "/host" would be
                       // read as "//host".
                       if (!urlValide)
                         throw CommandError(formatText("adresse de fenêtre refusée : {}", {url}));
                       if (h.shell == nullptr) throw CommandError("fenêtres secondaires indisponibles");
                       h.shell->ouvrirFenetre(label, url, a.text("titre"));
                       return Reply::null();
                     }});

  host.registry.add({"adresse_fichier",
                     ExecClass::InterfaceThread,
                     {{"chemin", ArgType::Text}},
                     [](const Args& a, Host& h) {
                       const auto chemin = cheminAbsolu(a.text("chemin"));
                       // This permission is separate from droitsOuverture: it governs what may be
                       // displayed inside the application, not what may be opened outside it.
                       if (!h.fileScope.permits(chemin))
                         throw CommandError(formatText("fichier hors de portée : {}", {chemin.string()}));
                       if (h.shell == nullptr) throw CommandError("affichage de fichiers indisponible");
                       return Reply::of(Json(h.shell->adresseFichier(chemin)));
                     }});
}

}  // namespace orbilane
