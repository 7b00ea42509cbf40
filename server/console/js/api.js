// The console's calls to the server's /admin/ routes. The operator token
// lives in this tab's session storage only and goes with every call as the
// bearer header; a 401 answer means it is wrong or gone, and the console
// returns to the sign-in.

const TOKEN_KEY = 'busrun.operatorToken';

export class SignedOut extends Error {
  constructor() {
    super('The operator token was refused.');
  }
}

// A refusal of the server with its reason and, when it names one, the
// member or path it refuses.
export class Refused extends Error {
  constructor(status, message, field) {
    super(message);
    this.status = status;
    this.field = field || '';
  }
}

let onSignedOut = () => {};

export function whenSignedOut(callback) {
  onSignedOut = callback;
}

export function token() {
  return sessionStorage.getItem(TOKEN_KEY) || '';
}

export function keepToken(text) {
  sessionStorage.setItem(TOKEN_KEY, text);
}

export function forgetToken() {
  sessionStorage.removeItem(TOKEN_KEY);
}

async function call(method, path, body, contentType, withToken) {
  const headers = { Authorization: 'Bearer ' + withToken, Accept: 'application/json' };
  const init = { method, headers };
  if (body !== undefined) {
    headers['Content-Type'] = contentType;
    init.body = contentType === 'application/json' ? JSON.stringify(body) : body;
  }
  const answer = await fetch(path, init);
  const text = await answer.text();
  let json = null;
  try {
    json = text ? JSON.parse(text) : null;
  } catch {
    json = null;
  }
  if (answer.status === 401) throw new SignedOut();
  if (!answer.ok) {
    const why = json && typeof json.error === 'string' ? json.error : `${answer.status} ${answer.statusText}`.trim();
    throw new Refused(answer.status, why, json && typeof json.field === 'string' ? json.field : '');
  }
  return json;
}

// A call with the kept token; a refused token signs the console out.
export async function admin(method, path, body, contentType = 'application/json') {
  try {
    return await call(method, path, body, contentType, token());
  } catch (e) {
    if (e instanceof SignedOut) {
      forgetToken();
      onSignedOut();
    }
    throw e;
  }
}

// Whether the server takes this token: true, false on 401, a thrown error
// when the server cannot be reached.
export async function tryToken(candidate) {
  try {
    await call('GET', '/admin/whoami', undefined, undefined, candidate);
    return true;
  } catch (e) {
    if (e instanceof SignedOut) return false;
    throw e;
  }
}
