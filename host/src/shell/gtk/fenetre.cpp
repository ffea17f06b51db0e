/*
 * Runs the interface in GTK windows and serves it to their WebKit views through two URI schemes,
 * one for the embedded pages and large writes, the other for files on disk. runWindow initialises
 * GTK, has demarrer build the shared web context, publishes the shell in host.shell, then opens
 * the main window and enters the main loop. Page commands arrive in surInvoke and are answered
 * when the registry hands back an outcome; surPont passes texts between pages. Callbacks hold the
 * shell as a raw pointer, so it must live as long as the loop delivers events.
 */
#include "fenetre.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lib/dossiers.hpp"
#include "lib/fichiers_servis.hpp"
#include "lib/parametre_requete.hpp"
#include "lib/pont.hpp"
#include "lib/ressources.hpp"
#include "vault/ecriture_en_flux.hpp"
#include "vault/fichiers.hpp"

namespace orbilane {

namespace {

constexpr const char* kScheme = "orbilane";
constexpr const char* kFileScheme = "asset";
// Must begin with kScheme: creerFenetre loads pages under this prefix, and servirFichier names it
// as the allowed origin.
constexpr const char* kAppOrigin = "orbilane://app";

// The window shell: every window's view shares one web context (so local
// storage and IndexedDB are shared) but has its own content manager, so that
// a reply knows the window it goes back to.
class ShellFenetre final : public ServicesShell {
 public:
  explicit ShellFenetre(Host& host) : host_(host) {}
  ~ShellFenetre() override {
    // Both pointers stay null until demarrer sets them, the script only when its file could be
    // read.
    if (scriptEssai_) webkit_user_script_unref(scriptEssai_);
    if (context_) g_object_unref(context_);
  }

  void demarrer();
  GtkWidget* creerFenetre(const std::string& label, const std::string& adresse, const std::string& titre,
                          int largeur, int hauteur);

  void choisirDossier(const std::string& titre,
                      std::function<void(std::optional<std::string>)> done) override;
  void choisirFichiers(const std::string& titre, bool plusieurs,
                       std::function<void(std::optional<std::vector<std::string>>)> done) override;
  void ouvrirFenetre(const std::string& label, const std::string& adresse, const std::string& titre) override;
  std::string adresseFichier(const std::filesystem::path& chemin) override {
    // servirFichier receives the path part of this address and reverses the encoding with
    // cheminDecode.
    return std::string(kFileScheme) + "://localhost" + cheminEncode(chemin);
  }

 private:
  static void servirApp(WebKitURISchemeRequest* request, gpointer self);
  static void servirFichier(WebKitURISchemeRequest* request, gpointer self);
  static gboolean surInvoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  static void surPont(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
  static void surVueDetruite(gpointer self, GObject* vue);
  static void surFenetreDetruite(GtkWidget* fenetre, gpointer self);

  void diffuser(WebKitWebView* source, const std::string& texte);

  Host& host_;
  // Owned here and created by demarrer, which must run before the first creerFenetre.
  WebKitWebContext* context_ = nullptr;
  // Test runs only: a script (ORBILANE_SCRIPT_ESSAI) that drives the real
  // windows, added to every page.
  WebKitUserScript* scriptEssai_ = nullptr;
  std::vector<WebKitWebView*> vues_;            // not owned: removed when destroyed
  // GTK owns the windows; surFenetreDetruite drops the entry on destruction, so a label found here
  // names a live window.
  std::map<std::string, GtkWidget*> fenetres_;  // label → window
};

// The caller keeps its own reference to corps, since the stream takes another. Headers in entetes
// are set after Content-Type and replace an earlier one of the same name.
void repondre(WebKitURISchemeRequest* request, unsigned statut, const std::string& type, GBytes* corps,
              const std::vector<std::pair<std::string, std::string>>& entetes) {
  GInputStream* flux = g_memory_input_stream_new_from_bytes(corps);
  WebKitURISchemeResponse* reponse =
      webkit_uri_scheme_response_new(flux, static_cast<gint64>(g_bytes_get_size(corps)));
  webkit_uri_scheme_response_set_status(reponse, statut, nullptr);
  // This call gets the bare type, "text/html" out of "text/html; charset=utf-8"; the header below
  // carries the full text. Without a semicolon, find gives npos and substr keeps everything.
  webkit_uri_scheme_response_set_content_type(reponse, type.substr(0, type.find(';')).c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(h, "Content-Type", type.c_str());
  for (const auto& [nom, valeur] : entetes) soup_message_headers_replace(h, nom.c_str(), valeur.c_str());
  webkit_uri_scheme_response_set_http_headers(reponse, h);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, reponse);
  g_object_unref(reponse);
  g_object_unref(flux);
}

// The page sees a failed load here, not a response with an HTTP status.
void echouer(WebKitURISchemeRequest* request, const char* texte) {
  GError* erreur = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, texte);
  webkit_uri_scheme_request_finish_error(request, erreur);
  g_error_free(erreur);
}

// A failed outcome also goes out with status 200; the page tells the two apart by the JSON body.
void repondreJson(WebKitURISchemeRequest* request, const Outcome& outcome) {
  const std::string corps = bridgeAnswer(outcome);
  OwnedBytes octets(g_bytes_new(corps.data(), corps.size()));
  repondre(request, 200, "application/json", octets.get(), {{"Cache-Control", "no-store"}});
}

// Large files travel as the binary body of a POST to "/__ecrire?rel=…",
// read without blocking the window in large blocks (the engine hands the body
// over as a stream) and written as they come into the target's ".part"
// sibling, then renamed as vault_write does.
constexpr gsize kBlocEcriture = 4 * 1024 * 1024;

// Holds all that one streamed write needs between reads. A single unique_ptr owns it and travels
// from callback to callback; destroying it releases the request and the body stream.
struct EcritureEnCours {
  WebKitURISchemeRequest* request;
  GInputStream* corps;
  EcritureEnFlux ecriture;
  std::vector<std::uint8_t> bloc;

  // The request is referenced because servirApp returns long before the answer is sent. The body
  // stream c arrives with a reference that this object takes over.
  EcritureEnCours(Host& host, WebKitURISchemeRequest* r, GInputStream* c, std::string rel)
      : request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(r))),
        corps(c),
        ecriture(host, std::move(rel)),
        bloc(kBlocEcriture) {}
  ~EcritureEnCours() {
    if (corps) g_object_unref(corps);
    g_object_unref(request);
  }
  // A copy would release the same request and stream a second time.
  EcritureEnCours(const EcritureEnCours&) = delete;
  EcritureEnCours& operator=(const EcritureEnCours&) = delete;

  // Finishes the file and answers the page. Exceptions are turned into a failure here, because
  // they must not unwind through the GLib code that runs the read callback.
  void terminer() {
    Outcome outcome = Outcome::failure("");
    try {
      std::string json;
      // The text returned by the writer becomes a JSON string, as the success value has to be
      // JSON.
      appendJsonString(json, ecriture.terminer());
      outcome = Outcome::success(json);
    } catch (const std::exception& e) {
      outcome = Outcome::failure(e.what());
    }
    repondreJson(request, outcome);
  }
};

// Starts one read and hands the state to its callback, which starts the next. With 4 MiB blocks, a
// 9 MiB body takes at least three reads that bring data and a last one that returns 0.
void lireLaSuite(std::unique_ptr<EcritureEnCours> en) {
  // These values are taken out before the call: the order of arguments is unspecified, so
  // en.release() could empty en before its fields were read.
  GInputStream* corps = en->corps;
  void* tampon = en->bloc.data();
  const gsize taille = en->bloc.size();
  g_input_stream_read_async(
      corps, tampon, taille, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* source, GAsyncResult* resultat, gpointer data) {
        // Takes ownership back at once, so each return below also frees the state.
        std::unique_ptr<EcritureEnCours> en(static_cast<EcritureEnCours*>(data));
        GError* erreur = nullptr;
        const gssize lus = g_input_stream_read_finish(G_INPUT_STREAM(source), resultat, &erreur);
        // Negative means a read error, zero the end of the body, and a positive value the number
        // of bytes received.
        if (lus < 0) {
          // The writer is told of the interruption before terminer asks it for the result, and the
          // message is used before g_clear_error frees it.
          en->ecriture.abandonner(erreur ? erreur->message : "écriture interrompue");
          g_clear_error(&erreur);
          en->terminer();
          return;
        }
        if (lus == 0) {
          en->terminer();
          return;
        }
        // Only the first lus bytes belong to this read; the rest of the block may hold bytes of an
        // earlier one.
        en->ecriture.ajouter(std::span<const std::uint8_t>(en->bloc.data(), static_cast<std::size_t>(lus)));
        // The next read starts only after ajouter has returned, because it overwrites the same
        // block.
        lireLaSuite(std::move(en));
      },
      en.release());
}

void ecrireCorps(Host& host, WebKitURISchemeRequest* request, const std::string& rel) {
  auto en =
      std::make_unique<EcritureEnCours>(host, request, webkit_uri_scheme_request_get_http_body(request), rel);
  if (en->corps == nullptr) {
    en->terminer();  // an empty body writes an empty file
    return;
  }
  lireLaSuite(std::move(en));
}

// Answers the page scheme. The write address is tested first, because findResource would fall back
// to the index page for it.
void ShellFenetre::servirApp(WebKitURISchemeRequest* request, gpointer data) {
  auto* self = static_cast<ShellFenetre*>(data);
  const char* chemin = webkit_uri_scheme_request_get_path(request);
  if (g_strcmp0(chemin, "/__ecrire") == 0) {
    const char* methode = webkit_uri_scheme_request_get_http_method(request);
    // The query stays percent-encoded so that parametreDecode can split it first: in "rel=a%26b"
    // the %26 belongs to the value and must not look like a separator.
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_QUERY, nullptr);
    // requete points inside uri, which is why uri is released only at the end of this branch.
    const char* requete = uri ? g_uri_get_query(uri) : nullptr;
    const auto rel = parametreDecode(requete, "rel");
    if (g_strcmp0(methode, "POST") != 0 || !rel) {
      repondreJson(request, Outcome::failure("écriture attendue : POST /__ecrire?rel=…"));
    } else {
      ecrireCorps(self->host_, request, *rel);
    }
    if (uri) g_uri_unref(uri);
    return;
  }
  // The fallback chain ends at the index page, so an unknown route still loads the interface, and
  // the failure below needs a table without one.
  auto ressource = findResource(chemin ? chemin : "/");
  if (!ressource) {
    echouer(request, "ressource introuvable");
    return;
  }
  repondre(request, 200, ressource->mime, ressource->bytes.get(),
           {{"Content-Security-Policy", contentSecurityPolicy()}, {"X-Content-Type-Options", "nosniff"}});
}

// Files below the home folder, and below the vault once remembered: the page
// shows PDF files and images from here (by ranges for PDF readers).
void ShellFenetre::servirFichier(WebKitURISchemeRequest* request, gpointer data) {
  // The path goes through decoding, the scope check and then the read with its optional range; a
  // failure at one step ends the request there.
  auto* self = static_cast<ShellFenetre*>(data);
  const char* brut = webkit_uri_scheme_request_get_path(request);
  std::optional<std::filesystem::path> chemin;
  // A decoding error is answered here, since an exception must not leave a callback that WebKit
  // calls from C.
  try {
    chemin = cheminDecode(brut ? brut : "");
  } catch (const CommandError& e) {
    echouer(request, e.what());
    return;
  }
  // The resolved path is the one served: what was checked is what opens.
  if (chemin) chemin = self->host_.fileScope.resolvedWithin(*chemin);
  // Covers both a path that did not decode and one outside the allowed folders; the page gets the
  // same answer for the two.
  if (!chemin) {
    echouer(request, "fichier hors de portée");
    return;
  }
  SoupMessageHeaders* requete = webkit_uri_scheme_request_get_http_headers(request);
  const char* plage = requete ? soup_message_headers_get_one(requete, "Range") : nullptr;
  // The qualified name is needed: inside this method, plain servirFichier would mean the static
  // member.
  FichierServi fichier = orbilane::servirFichier(*chemin, plage);
  if (fichier.statut == 404) {
    echouer(request, "fichier introuvable");
    return;
  }
  std::vector<std::pair<std::string, std::string>> entetes{
      {"Accept-Ranges", "bytes"}, {"Access-Control-Allow-Origin", kAppOrigin}, {"Cache-Control", "no-store"}};
  // Content-Range is sent only when the file service filled one in.
  if (!fichier.plageEnvoyee.empty()) entetes.emplace_back("Content-Range", fichier.plageEnvoyee);
  repondre(request, fichier.statut, fichier.type, fichier.corps.get(), entetes);
}

// The page posts a JSON text {"cmd", "args"}; the answer is a JSON text
// {"ok": value} or {"err": text}, sent late for the async classes.
gboolean ShellFenetre::surInvoke(WebKitUserContentManager*, JSCValue* message,
                                 WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<ShellFenetre*>(data);
  std::string texte;
  // A message that is not a string leaves texte empty and is dispatched all the same, so the
  // registry decides the answer.
  if (jsc_value_is_string(message)) {
    char* brut = jsc_value_to_string(message);
    texte = brut ? brut : "";
    g_free(brut);
  }
  // The answer may come after this handler has returned, so the reply and the JavaScript context
  // are each referenced here and released at the end of the callback. The callback must therefore
  // run exactly once: never would leak both, twice would release them again.
  webkit_script_message_reply_ref(reply);
  JSCContext* js = jsc_value_get_context(message);
  g_object_ref(js);
  self->host_.registry.dispatchMessage(texte, self->host_, [reply, js](Outcome outcome) {
    // Made from its bytes and their length: an answer of ASCII only (a
    // store load's) then becomes a JS string in one copy, where the C
    // string form is first measured and widened to UTF-16.
    auto corps = std::make_unique<std::string>(bridgeAnswer(std::move(outcome)));
    GBytes* octets = g_bytes_new_with_free_func(
        corps->data(), corps->size(), [](gpointer texte) { delete static_cast<std::string*>(texte); },
        corps.get());
    // From here the GBytes owns the string and its free function deletes it; without release() it
    // would be deleted twice.
    corps.release();
    JSCValue* valeur = jsc_value_new_string_from_bytes(js, octets);
    g_bytes_unref(octets);
    webkit_script_message_reply_return_value(reply, valeur);
    g_object_unref(valeur);
    webkit_script_message_reply_unref(reply);
    g_object_unref(js);
  });
  // TRUE tells WebKit that the reply is taken care of, even when it is sent later.
  return TRUE;
}

// Events between windows: a text one page posts reaches every other page.
void ShellFenetre::surPont(WebKitUserContentManager* manager, WebKitJavascriptResult* message,
                           gpointer data) {
  auto* self = static_cast<ShellFenetre*>(data);
  JSCValue* valeur = webkit_javascript_result_get_js_value(message);
  // Only texts are relayed; other values are dropped.
  if (!jsc_value_is_string(valeur)) return;
  char* texte = jsc_value_to_string(valeur);
  // The signal names the content manager, not the view, and as each view has its own manager the
  // match is unique. Without a match, source stays null and diffuser reaches all views.
  WebKitWebView* source = nullptr;
  for (auto* vue : self->vues_)
    if (webkit_web_view_get_user_content_manager(vue) == manager) source = vue;
  self->diffuser(source, texte ? texte : "");
  g_free(texte);
}

// Sends texte as an event to every view but source. It is first made a JSON string, which
// JavaScript reads as a literal for detail.
void ShellFenetre::diffuser(WebKitWebView* source, const std::string& texte) {
  std::string litteral;
  appendJsonString(litteral, texte);
  const std::string script =
      "window.dispatchEvent(new CustomEvent('orbilane:pont-hote', {detail: " + litteral + "}));";
  for (auto* vue : vues_) {
    if (vue == source) continue;
    // No callback is given, so a page where the script fails goes unnoticed and the others still
    // get the event.
    webkit_web_view_evaluate_javascript(vue, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  }
}

// Runs while the view is being destroyed, so the pointer is only compared; the plain cast avoids
// the type check that the GObject macro would make on it.
void ShellFenetre::surVueDetruite(gpointer data, GObject* vue) {
  auto* self = static_cast<ShellFenetre*>(data);
  std::erase(self->vues_, reinterpret_cast<WebKitWebView*>(vue));
}

void ShellFenetre::surFenetreDetruite(GtkWidget* fenetre, gpointer data) {
  auto* self = static_cast<ShellFenetre*>(data);
  // The signal gives the widget and not its label, so the entry is found by value.
  std::erase_if(self->fenetres_, [fenetre](const auto& paire) { return paire.second == fenetre; });
}

// Prepares what the windows share. Both schemes must be registered on the context before a view
// loads an address under them.
void ShellFenetre::demarrer() {
  auto base = dossierDonnees() / "webkit";
  auto cache = dossierDonnees() / "webkit-cache";
  WebKitWebsiteDataManager* donnees = webkit_website_data_manager_new(
      "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(donnees);
  // The context keeps its own reference to the data manager.
  g_object_unref(donnees);
  webkit_web_context_register_uri_scheme(context_, kScheme, servirApp, this, nullptr);
  webkit_web_context_register_uri_scheme(context_, kFileScheme, servirFichier, this, nullptr);
  if (const char* fichier = g_getenv("ORBILANE_SCRIPT_ESSAI")) {
    gchar* source = nullptr;
    // An unreadable file leaves scriptEssai_ null, and creerFenetre then adds no script.
    if (g_file_get_contents(fichier, &source, nullptr, nullptr)) {
      scriptEssai_ = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
      g_free(source);
    }
  }
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(context_);
  // Marked secure, the schemes are not treated as insecure content; marked CORS-enabled, they
  // accept requests from another origin, as from the page to the file scheme.
  for (const char* schema : {kScheme, kFileScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(securite, schema);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, schema);
  }
}

// Builds one view with its own content manager, puts it in a window and records both. The handlers
// are connected before the address is loaded, so the page's first messages are not lost.
GtkWidget* ShellFenetre::creerFenetre(const std::string& label, const std::string& adresse,
                                      const std::string& titre, int largeur, int hauteur) {
  WebKitUserContentManager* contenu = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(contenu, "invoke", nullptr);
  // The detail after "::" must match the name registered just above, or the handler would not be
  // called; the same goes for "pont".
  g_signal_connect(contenu, "script-message-with-reply-received::invoke", G_CALLBACK(surInvoke), this);
  webkit_user_content_manager_register_script_message_handler(contenu, "pont");
  if (scriptEssai_) webkit_user_content_manager_add_script(contenu, scriptEssai_);
  g_signal_connect(contenu, "script-message-received::pont", G_CALLBACK(surPont), this);
  // The context and the content manager can only be set at construction, hence g_object_new with
  // properties.
  GtkWidget* vue = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", contenu, nullptr));
  // The view holds its own reference to the manager from here on.
  g_object_unref(contenu);
  WebKitSettings* reglages = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(vue));
  webkit_settings_set_javascript_can_access_clipboard(reglages, TRUE);
  webkit_settings_set_enable_media_stream(reglages, TRUE);
  // The variable only has to exist; even an empty value turns the developer tools on.
  webkit_settings_set_enable_developer_extras(reglages, g_getenv("ORBILANE_OUTILS_DEV") != nullptr);
  vues_.push_back(WEBKIT_WEB_VIEW(vue));
  // Goes with the push_back above: without this notice, diffuser would run scripts in a view
  // already freed.
  g_object_weak_ref(G_OBJECT(vue), surVueDetruite, this);

  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(fenetre, label.c_str());
  gtk_window_set_title(GTK_WINDOW(fenetre), titre.c_str());
  gtk_window_set_default_size(GTK_WINDOW(fenetre), largeur, hauteur);
  gtk_window_set_resizable(GTK_WINDOW(fenetre), TRUE);
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  fenetres_[label] = fenetre;
  g_signal_connect(fenetre, "destroy", G_CALLBACK(surFenetreDetruite), this);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(vue), (std::string(kAppOrigin) + adresse).c_str());
  gtk_widget_show_all(fenetre);
  return fenetre;
}

void ShellFenetre::ouvrirFenetre(const std::string& label, const std::string& adresse,
                                 const std::string& titre) {
  // For a label already open, adresse and titre are ignored: the window comes forward with the
  // page it shows.
  if (auto it = fenetres_.find(label); it != fenetres_.end()) {
    gtk_window_present(GTK_WINDOW(it->second));
    return;
  }
  creerFenetre(label, adresse, titre, 1100, 900);
}

// Returns as soon as the dialog is shown; done runs later, from the response signal on the main
// loop.
void ShellFenetre::choisirDossier(const std::string& titre,
                                  std::function<void(std::optional<std::string>)> done) {
  // The dialog opens without a parent when the main window is not in the map.
  GtkWindow* parent = nullptr;
  if (auto it = fenetres_.find("main"); it != fenetres_.end()) parent = GTK_WINDOW(it->second);
  GtkFileChooserNative* dialogue = gtk_file_chooser_native_new(
      titre.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "Choisir", "Annuler");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialogue), FALSE);
  if (auto maison = dossierPersonnel())
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialogue), maison->c_str());
  // A signal carries a single raw pointer, so done moves to the heap; the handler takes it into a
  // unique_ptr, which deletes it after the one response.
  auto* suite = new std::function<void(std::optional<std::string>)>(std::move(done));
  g_signal_connect(dialogue, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint reponse, gpointer data) {
                     std::unique_ptr<std::function<void(std::optional<std::string>)>> suite(
                         static_cast<std::function<void(std::optional<std::string>)>*>(data));
                     // Stays empty on cancel, and also when the accepted choice has no local file
                     // name.
                     std::optional<std::string> choix;
                     if (reponse == GTK_RESPONSE_ACCEPT) {
                       if (char* nom = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                         choix = nom;
                         g_free(nom);
                       }
                     }
                     (*suite)(choix);
                     // Drops the reference obtained at creation, once the answer has been handed
                     // on.
                     g_object_unref(d);
                   }),
                   suite);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogue));
}

// Follows the same course as choisirDossier, but hands over a list, which holds one path when
// plusieurs is false.
void ShellFenetre::choisirFichiers(const std::string& titre, bool plusieurs,
                                   std::function<void(std::optional<std::vector<std::string>>)> done) {
  GtkWindow* parent = nullptr;
  if (auto it = fenetres_.find("main"); it != fenetres_.end()) parent = GTK_WINDOW(it->second);
  GtkFileChooserNative* dialogue =
      gtk_file_chooser_native_new(titre.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "Ouvrir", "Annuler");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialogue), plusieurs);
  if (auto maison = dossierPersonnel())
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialogue), maison->c_str());
  using Suite = std::function<void(std::optional<std::vector<std::string>>)>;
  auto* suite = new Suite(std::move(done));
  g_signal_connect(dialogue, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint reponse, gpointer data) {
                     std::unique_ptr<Suite> suite(static_cast<Suite*>(data));
                     std::optional<std::vector<std::string>> choix;
                     if (reponse == GTK_RESPONSE_ACCEPT) {
                       // Accepting always produces a list, so an empty optional can only mean that
                       // the dialog was not accepted.
                       choix.emplace();
                       GSList* noms = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d));
                       for (GSList* n = noms; n != nullptr; n = n->next)
                         choix->emplace_back(static_cast<char*>(n->data));
                       // The names were copied into strings above, so the list and its texts can
                       // both be freed.
                       g_slist_free_full(noms, g_free);
                     }
                     (*suite)(choix);
                     g_object_unref(d);
                   }),
                   suite);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogue));
}

}  // namespace

int runWindow(Host& host, int argc, char** argv) {
  GError* erreur = nullptr;
  // Fails when no display can be opened, among other causes; the program then ends with code 1
  // before a shell exists.
  if (!gtk_init_with_args(&argc, &argv, nullptr, nullptr, nullptr, &erreur)) {
    std::fprintf(stderr, "Orbilane : %s\n", erreur ? erreur->message : "affichage indisponible");
    g_clear_error(&erreur);
    return 1;
  }
  g_set_application_name("Orbilane");
  ShellFenetre shell(host);
  shell.demarrer();
  // Set before the main window loads, so that commands from its first page already find the shell.
  host.shell = &shell;
  GtkWidget* principale = shell.creerFenetre("main", "/index.html", "Orbilane", 1280, 860);
  GdkGeometry limites{};
  limites.min_width = 900;
  limites.min_height = 600;
  // The hint flag makes GTK read only the minimum fields: the window opens at 1280 by 860 and
  // cannot shrink below 900 by 600.
  gtk_window_set_geometry_hints(GTK_WINDOW(principale), nullptr, &limites, GDK_HINT_MIN_SIZE);
  // Closing the main window ends the application (and its route windows).
  g_signal_connect(principale, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // Blocks until the main window is destroyed and gtk_main_quit runs.
  gtk_main();
  // Cleared before shell goes out of scope, because host outlives it and would keep a dangling
  // pointer.
  host.shell = nullptr;
  return 0;
}

}  // namespace orbilane
